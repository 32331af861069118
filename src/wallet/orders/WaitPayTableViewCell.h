#pragma once

#include "ui/BaseTableViewCell.h"
#include "wallet/orders/OrderModel.h"

#include <functional>
#include <memory>

class QLabel;
class RoundedBox;
class RoundedImageLabel;
class WalletButton;

// An unpaid order: when, where, how much, with buttons to pay and to cancel it. The row only
// reports the taps; its screen pays or cancels the order the row showed at that moment.
class WaitPayTableViewCell : public BaseTableViewCell {
    Q_OBJECT
public:
    explicit WaitPayTableViewCell(const QString& reuseIdentifier = indentify(),
                                  QWidget* parent = nullptr);
    ~WaitPayTableViewCell() override;

    static QString indentify() { return indentifyOf<WaitPayTableViewCell>(); }
    static WaitPayTableViewCell* newCell() { return newCellOf<WaitPayTableViewCell>(); }

    static constexpr int kRowHeight = 140;

    void awakeFromNib() override;
    void prepareForReuse() override;

    std::shared_ptr<OrderModel> dataModel() const { return m_dataModel; }
    void setDataModel(std::shared_ptr<OrderModel> dataModel);

    using OrderAction = std::function<void(const std::shared_ptr<OrderModel>& order)>;
    void setPayAction(OrderAction action) { m_payAction = std::move(action); }
    void setCancelAction(OrderAction action) { m_cancelAction = std::move(action); }

    // The buttons' actions.
    void sureBtnAction();
    void cancelBtnAction();

    RoundedBox* itemView = nullptr;
    QLabel* timeLabel = nullptr;
    RoundedImageLabel* headImage = nullptr;
    QLabel* name_label = nullptr;
    QLabel* detail_label = nullptr;
    WalletButton* sure_btn = nullptr;
    WalletButton* cancel_btn = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    RoundedBox* m_timeLine = nullptr;
    std::shared_ptr<OrderModel> m_dataModel;
    OrderAction m_payAction;
    OrderAction m_cancelAction;
};
