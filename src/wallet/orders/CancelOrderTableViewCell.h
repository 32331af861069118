/*
 * Declares the list row for a cancelled or completed order, with its widgets as public fields and
 * the shown OrderModel held as a shared pointer that setDataModel replaces and a null clears.
 */
#pragma once

#include "ui/BaseTableViewCell.h"
#include "wallet/orders/OrderModel.h"

#include <memory>

class OrderStateLabel;
class QLabel;
class RoundedBox;
class RoundedImageLabel;

// A cancelled or completed order: when, where, how much, and its state as a framed word.
class CancelOrderTableViewCell : public BaseTableViewCell {
    Q_OBJECT
public:
    explicit CancelOrderTableViewCell(const QString& reuseIdentifier = indentify(),
                                      QWidget* parent = nullptr);
    ~CancelOrderTableViewCell() override;

    static QString indentify() { return indentifyOf<CancelOrderTableViewCell>(); }
    static CancelOrderTableViewCell* newCell() { return newCellOf<CancelOrderTableViewCell>(); }

    // The height the list controller returns for every row; with the card inset of 10 at the top
    // only, the card gets 150 - 10 = 140.
    static constexpr int kRowHeight = 150;

    void awakeFromNib() override;
    void prepareForReuse() override;

    std::shared_ptr<OrderModel> dataModel() const { return m_dataModel; }
    void setDataModel(std::shared_ptr<OrderModel> dataModel);

    RoundedBox* itemView = nullptr;
    RoundedImageLabel* headImage = nullptr;
    QLabel* nameLabel = nullptr;
    QLabel* detail_label = nullptr;
    OrderStateLabel* statusLabel = nullptr;
    QLabel* time_label = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    // The thin separator under the time strip, the only widget kept private; it is still passed to
    // every OrderRowParts step with the others.
    RoundedBox* m_timeLine = nullptr;
    std::shared_ptr<OrderModel> m_dataModel;
};
