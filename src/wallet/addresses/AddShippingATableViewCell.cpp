/*
 * A list row holding one rounded box, with an add-address button filling it; pressing the button
 * runs the action the screen set, if any.
 */
#include "wallet/addresses/AddShippingATableViewCell.h"

#include "kit/drawing/View.h"
#include "ui/Colors.h"
#include "ui/RoundedBox.h"
#include "ui/WalletButton.h"

#include <algorithm>

AddShippingATableViewCell::AddShippingATableViewCell(const QString& reuseIdentifier,
                                                     QWidget* parent)
    : kit::TableViewCell(reuseIdentifier, parent) {
    add_view = kit::named<RoundedBox>(QStringLiteral("add_view"), contentView());
    add_btn = kit::named<WalletButton>(QStringLiteral("add_btn"), QStringLiteral("+ 新增收货地址"),
                                       add_view);
    connect(add_btn, &QPushButton::clicked, this, &AddShippingATableViewCell::add_btnAction);
}

AddShippingATableViewCell::~AddShippingATableViewCell() = default;

AddShippingATableViewCell* AddShippingATableViewCell::newCell() {
    // The constructor only creates the widgets; the styling happens in awakeFromNib, which this
    // factory calls.
    auto* cell = new AddShippingATableViewCell();
    cell->awakeFromNib();
    return cell;
}

void AddShippingATableViewCell::awakeFromNib() {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    add_view->setCornerRadius(8);
    add_btn->setFillColor(Qt::white);
    add_btn->setTitleColor(ui::accentColor());
    add_btn->setCornerRadius(8);
    add_btn->setCursor(Qt::PointingHandCursor);
    QFont font = add_btn->font();
    font.setPixelSize(15);
    add_btn->setFont(font);
}

void AddShippingATableViewCell::add_btnAction() {
    // With no action set, a press does nothing.
    if (m_addAction)
        m_addAction();
}

void AddShippingATableViewCell::resizeEvent(QResizeEvent* event) {
    kit::TableViewCell::resizeEvent(event);
    const int inset = 10;
    // The box sits 10 in from each side and 30 from the top, 50 high: a 375-wide cell gives a
    // 355-wide box, and a width under 20 gives 0.
    add_view->setGeometry(inset, inset + 20, std::max(0, width() - 2 * inset), 50);
    add_btn->setGeometry(add_view->rect());
}
