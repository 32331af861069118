#pragma once

#include "kit/lists/TableViewCell.h"

#include <functional>

class RoundedBox;
class WalletButton;

// The row after the addresses, whose button asks the screen for a new address.
class AddShippingATableViewCell : public kit::TableViewCell {
    Q_OBJECT
public:
    explicit AddShippingATableViewCell(const QString& reuseIdentifier = indentify(),
                                       QWidget* parent = nullptr);
    ~AddShippingATableViewCell() override;

    static QString indentify() { return QStringLiteral("AddShippingATableViewCell"); }
    static AddShippingATableViewCell* newCell();

    static constexpr int kRowHeight = 130;

    void awakeFromNib();

    void setAddAction(std::function<void()> action) { m_addAction = std::move(action); }
    // The add button's action.
    void add_btnAction();

    RoundedBox* add_view = nullptr;
    WalletButton* add_btn = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<void()> m_addAction;
};
