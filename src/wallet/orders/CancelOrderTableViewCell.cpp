#include "wallet/orders/CancelOrderTableViewCell.h"

#include "ui/CornerClip.h"
#include "wallet/orders/OrderRowParts.h"

#include <QLabel>
#include <QStyle>

namespace {

constexpr int kStatusWidth = 66;
constexpr int kStatusHeight = 22;

} // namespace

CancelOrderTableViewCell::CancelOrderTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseTableViewCell(reuseIdentifier, parent) {
    itemView = new QWidget(contentView());
    itemView->setObjectName(QStringLiteral("itemView"));
    time_label = new QLabel(itemView);
    time_label->setObjectName(QStringLiteral("time_label"));
    headImage = new QLabel(itemView);
    headImage->setObjectName(QStringLiteral("headImage"));
    nameLabel = new QLabel(itemView);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    detail_label = new QLabel(itemView);
    detail_label->setObjectName(QStringLiteral("detail_label"));
    statusLabel = new QLabel(itemView);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setAlignment(Qt::AlignCenter);
}

CancelOrderTableViewCell::~CancelOrderTableViewCell() = default;

void CancelOrderTableViewCell::awakeFromNib() {
    BaseTableViewCell::awakeFromNib();
    setSelectionStyle(SelectionStyle::None);
    OrderRowParts::build({itemView, time_label, headImage, nameLabel, detail_label});
    QFont font = statusLabel->font();
    font.setPointSizeF(12);
    statusLabel->setFont(font);
    layoutParts();
}

void CancelOrderTableViewCell::prepareForReuse() {
    BaseTableViewCell::prepareForReuse();
    setDataModel(nullptr);
}

void CancelOrderTableViewCell::setDataModel(std::shared_ptr<OrderModel> dataModel) {
    m_dataModel = std::move(dataModel);
    OrderRowParts::fill({itemView, time_label, headImage, nameLabel, detail_label}, m_dataModel);
    if (!m_dataModel) {
        statusLabel->clear();
        return;
    }
    const OrderModel::StateLook look = m_dataModel->stateLook();
    statusLabel->setText(look.word);
    // The style sheet colours the word and its frame by this property.
    statusLabel->setProperty("stateStyle", look.style == OrderModel::StateStyle::Accent
                                               ? QStringLiteral("accent")
                                               : QStringLiteral("grey"));
    statusLabel->style()->unpolish(statusLabel);
    statusLabel->style()->polish(statusLabel);
}

void CancelOrderTableViewCell::resizeEvent(QResizeEvent* event) {
    BaseTableViewCell::resizeEvent(event);
    layoutParts();
}

void CancelOrderTableViewCell::layoutParts() {
    OrderRowParts::place({itemView, time_label, headImage, nameLabel, detail_label}, width(),
                         height(), kStatusWidth + 12);
    statusLabel->setGeometry(itemView->width() - 12 - kStatusWidth,
                             (OrderRowParts::kTimeStripHeight - kStatusHeight) / 2, kStatusWidth,
                             kStatusHeight);
}
