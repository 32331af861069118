/*
 * Builds and lays out one row of the cancelled-or-completed orders list. The card, time, picture,
 * name and amounts come from OrderRowParts, and the cell adds only a framed state word at the
 * right of the time strip. The constructor makes the widgets, awakeFromNib styles them,
 * setDataModel fills them from an OrderModel, and layoutParts places them on each resize. A null
 * model clears every label, which is how prepareForReuse empties a recycled row so it shows
 * nothing of its last order.
 */
#include "wallet/orders/CancelOrderTableViewCell.h"

#include "kit/drawing/View.h"
#include "ui/Colors.h"
#include "ui/RoundedBox.h"
#include "wallet/orders/OrderRowParts.h"
#include "wallet/orders/OrderStateLabel.h"

#include <QLabel>

namespace {

// Size of the state word's frame; layoutParts also reserves kStatusWidth + 12 at the strip's
// right, so the time label ends before the frame begins.
constexpr int kStatusWidth = 66;
constexpr int kStatusHeight = 22;

} // namespace

CancelOrderTableViewCell::CancelOrderTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseTableViewCell(reuseIdentifier, parent) {
    const OrderRowParts::Parts parts =
        OrderRowParts::make(contentView(), "time_label", "nameLabel");
    itemView = parts.card;
    time_label = parts.time;
    m_timeLine = parts.line;
    headImage = parts.head;
    nameLabel = parts.name;
    detail_label = parts.detail;
    // The state label is a child of the card, not of the content view, so the geometry set in
    // layoutParts is in card coordinates, centred in the 30-point time strip: (30 - 22) / 2 = 4
    // from the top.
    statusLabel = kit::named<OrderStateLabel>(QStringLiteral("statusLabel"), itemView);
}

CancelOrderTableViewCell::~CancelOrderTableViewCell() = default;

void CancelOrderTableViewCell::awakeFromNib() {
    BaseTableViewCell::awakeFromNib();
    setSelectionStyle(SelectionStyle::None);
    OrderRowParts::style({itemView, time_label, m_timeLine, headImage, nameLabel, detail_label});
    QFont font = statusLabel->font();
    font.setPixelSize(12);
    statusLabel->setFont(font);
    layoutParts();
}

void CancelOrderTableViewCell::prepareForReuse() {
    BaseTableViewCell::prepareForReuse();
    setDataModel(nullptr);
}

void CancelOrderTableViewCell::setDataModel(std::shared_ptr<OrderModel> dataModel) {
    m_dataModel = std::move(dataModel);
    OrderRowParts::fill({itemView, time_label, m_timeLine, headImage, nameLabel, detail_label},
                        m_dataModel);
    if (!m_dataModel) {
        statusLabel->clear();
        return;
    }
    const OrderModel::StateLook look = m_dataModel->stateLook();
    statusLabel->setText(look.word);
    // Accent states show in the accent colour; every other style, including an unknown state,
    // shows in the secondary text colour.
    statusLabel->setColor(look.style == OrderModel::StateStyle::Accent ? ui::accentColor()
                                                                       : ui::secondaryTextColor());
}

void CancelOrderTableViewCell::resizeEvent(QResizeEvent* event) {
    BaseTableViewCell::resizeEvent(event);
    layoutParts();
}

void CancelOrderTableViewCell::layoutParts() {
    OrderRowParts::place({itemView, time_label, m_timeLine, headImage, nameLabel, detail_label},
                         width(), height(), kStatusWidth + 12);
    statusLabel->setGeometry(itemView->width() - 12 - kStatusWidth,
                             (OrderRowParts::kTimeStripHeight - kStatusHeight) / 2, kStatusWidth,
                             kStatusHeight);
}
