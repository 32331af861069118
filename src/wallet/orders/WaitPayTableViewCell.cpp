/*
 * Builds one unpaid-order row: the card, time, line, avatar, name and detail come from
 * OrderRowParts, and two buttons sit at the card's bottom right. The constructor makes the parts,
 * awakeFromNib styles them, setDataModel fills them, and layoutParts places them again on each
 * resize. A tap goes to sureBtnAction or cancelBtnAction. These pass the row's current order to
 * the callbacks its screen set; with no order or no callback the tap does nothing.
 */
#include "wallet/orders/WaitPayTableViewCell.h"

#include "kit/drawing/View.h"
#include "ui/Colors.h"
#include "ui/RoundedBox.h"
#include "ui/WalletButton.h"
#include "wallet/orders/OrderRowParts.h"

#include <QLabel>

namespace {

// Button size in pixels. The height also sets the corner radius in awakeFromNib, so each button is
// a pill: 26 tall with radius 13.
constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 26;

} // namespace

WaitPayTableViewCell::WaitPayTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseTableViewCell(reuseIdentifier, parent) {
    const OrderRowParts::Parts parts =
        OrderRowParts::make(contentView(), "timeLabel", "name_label");
    itemView = parts.card;
    timeLabel = parts.time;
    m_timeLine = parts.line;
    headImage = parts.head;
    name_label = parts.name;
    detail_label = parts.detail;
    cancel_btn = kit::named<WalletButton>(QStringLiteral("cancel_btn"), QStringLiteral("取消订单"),
                                          itemView);
    sure_btn =
        kit::named<WalletButton>(QStringLiteral("sure_btn"), QStringLiteral("确认支付"), itemView);
    connect(sure_btn, &QPushButton::clicked, this, &WaitPayTableViewCell::sureBtnAction);
    connect(cancel_btn, &QPushButton::clicked, this, &WaitPayTableViewCell::cancelBtnAction);
}

WaitPayTableViewCell::~WaitPayTableViewCell() = default;

// Styling happens here and not in the constructor. The closing layoutParts gives the parts
// geometry before the first resize event arrives.
void WaitPayTableViewCell::awakeFromNib() {
    BaseTableViewCell::awakeFromNib();
    setSelectionStyle(SelectionStyle::None);
    OrderRowParts::style({itemView, timeLabel, m_timeLine, headImage, name_label, detail_label});
    sure_btn->setFillColor(ui::accentColor());
    sure_btn->setTitleColor(Qt::white);
    cancel_btn->setTitleColor(ui::secondaryTextColor());
    cancel_btn->setBorder(1, ui::secondaryTextColor());
    for (WalletButton* button : {sure_btn, cancel_btn}) {
        QFont font = button->font();
        font.setPixelSize(13);
        button->setFont(font);
        button->setCornerRadius(kButtonHeight / 2.0);
        button->setCursor(Qt::PointingHandCursor);
    }
    layoutParts();
}

void WaitPayTableViewCell::prepareForReuse() {
    BaseTableViewCell::prepareForReuse();
    // Drops the order so a reused row cannot pass an old order to a tap: both actions check
    // m_dataModel, so taps do nothing until the screen binds the next order.
    setDataModel(nullptr);
}

void WaitPayTableViewCell::setDataModel(std::shared_ptr<OrderModel> dataModel) {
    m_dataModel = std::move(dataModel);
    OrderRowParts::fill({itemView, timeLabel, m_timeLine, headImage, name_label, detail_label},
                        m_dataModel);
}

void WaitPayTableViewCell::sureBtnAction() {
    if (m_dataModel && m_payAction)
        m_payAction(m_dataModel);
}

void WaitPayTableViewCell::cancelBtnAction() {
    if (m_dataModel && m_cancelAction)
        m_cancelAction(m_dataModel);
}

void WaitPayTableViewCell::resizeEvent(QResizeEvent* event) {
    BaseTableViewCell::resizeEvent(event);
    layoutParts();
}

void WaitPayTableViewCell::layoutParts() {
    OrderRowParts::place({itemView, timeLabel, m_timeLine, headImage, name_label, detail_label},
                         width(), height(), 0);
    // Buttons are placed from the card's own size, not the row's. For a card 351 wide and 120
    // tall: right is 339, top is 86, sure_btn spans x 263–339 and cancel_btn x 177–253, leaving a
    // 10-pixel gap between them and 8 pixels below them.
    const int right = itemView->width() - 12;
    const int top = itemView->height() - 8 - kButtonHeight;
    sure_btn->setGeometry(right - kButtonWidth, top, kButtonWidth, kButtonHeight);
    cancel_btn->setGeometry(right - 2 * kButtonWidth - 10, top, kButtonWidth, kButtonHeight);
}
