/*
 * Builds one address row: a white rounded card, inset in the content view, holding the recipient's
 * name, the wrapping address text and the default button. setDataModel fills the texts and picks
 * the button's icon. A tap on the button hands the address to the action the list set, unless it
 * is already the default. The parts are laid out again on every resize, so the card always follows
 * the cell's size.
 */
#include "wallet/addresses/ShippingALTableViewCell.h"

#include "kit/drawing/View.h"
#include "ui/ElidedLabel.h"
#include "ui/Images.h"
#include "ui/RoundedBox.h"
#include "ui/WrappingLabel.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// The card is inset by this on the left, right and top but not the bottom, so stacked rows get one
// gap between cards; a 375 by 100 cell gives a card at (10, 10) of 355 by 90.
constexpr int kInset = 10;
// The width kept for the default button at the card's right; the name is narrowed by it so the two
// never overlap.
constexpr int kSelectWidth = 96;

} // namespace

ShippingALTableViewCell::ShippingALTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : kit::TableViewCell(reuseIdentifier, parent) {
    item_view = kit::named<RoundedBox>(QStringLiteral("item_view"), contentView());
    shippingPerson = kit::named<ElidedLabel>(QStringLiteral("shippingPerson"), item_view);
    shippingAddress = kit::named<WrappingLabel>(QStringLiteral("shippingAddress"), item_view);
    shippingAddress->setWordWrap(true);
    shippingAddress->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    select_btn = kit::named<QPushButton>(QStringLiteral("select_btn"), QStringLiteral("默认地址"),
                                         item_view);
    connect(select_btn, &QPushButton::clicked, this, &ShippingALTableViewCell::select_btnAction);
}

ShippingALTableViewCell::~ShippingALTableViewCell() = default;

// The constructor does not call awakeFromNib, so a cell made without newCell lacks the white fill,
// the corners, the first icon and the first layout.
ShippingALTableViewCell* ShippingALTableViewCell::newCell() {
    auto* cell = new ShippingALTableViewCell();
    cell->awakeFromNib();
    return cell;
}

void ShippingALTableViewCell::awakeFromNib() {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    item_view->setFillColor(Qt::white);
    item_view->setCornerRadius(8);
    // Gives the button its "select_no" icon before any address is set.
    showDefault(false);
    select_btn->setIconSize(QSize(18, 18));
    select_btn->setFlat(true);
    select_btn->setCursor(Qt::PointingHandCursor);
    layoutParts();
}

void ShippingALTableViewCell::prepareForReuse() {
    kit::TableViewCell::prepareForReuse();
    // A reused cell shows blank texts and the not-default icon until the list sets its next
    // address; the action is kept, and the list sets it again each time it hands the cell out.
    setDataModel(nullptr);
}

void ShippingALTableViewCell::setDataModel(std::shared_ptr<ShippingAddressModel> dataModel) {
    m_dataModel = std::move(dataModel);
    shippingPerson->setText(m_dataModel ? m_dataModel->name : QString());
    shippingAddress->setText(m_dataModel ? m_dataModel->addressDetail : QString());
    // No model counts as not the default.
    showDefault(m_dataModel && m_dataModel->isDefault());
}

void ShippingALTableViewCell::showDefault(bool isDefault) {
    m_defaultShown = isDefault;
    select_btn->setIcon(QIcon(
        ui::imageNamed(isDefault ? QStringLiteral("select_yes") : QStringLiteral("select_no"))));
}

void ShippingALTableViewCell::select_btnAction() {
    // Taps on an empty cell or on the current default do nothing, so the action is only asked to
    // change the default; with no action set, a tap is dropped too.
    if (!m_dataModel || m_dataModel->isDefault())
        return;
    if (m_makeDefaultAction)
        m_makeDefaultAction(m_dataModel);
}

void ShippingALTableViewCell::resizeEvent(QResizeEvent* event) {
    kit::TableViewCell::resizeEvent(event);
    layoutParts();
}

void ShippingALTableViewCell::layoutParts() {
    // Sizes are clamped at zero for a cell smaller than its insets; with a 355 by 90 card the text
    // is 327 wide, the name 231, the button starts at x 245 and the address gets 327 by 42 from y
    // 40.
    const int cardWidth = std::max(0, width() - 2 * kInset);
    const int cardHeight = std::max(0, height() - kInset);
    item_view->setGeometry(kInset, kInset, cardWidth, cardHeight);
    const int side = 14;
    const int textWidth = std::max(0, cardWidth - 2 * side);
    shippingPerson->setGeometry(side, 10, std::max(0, textWidth - kSelectWidth), 24);
    select_btn->setGeometry(cardWidth - side - kSelectWidth, 8, kSelectWidth, 28);
    shippingAddress->setGeometry(side, 40, textWidth, std::max(0, cardHeight - 48));
}
