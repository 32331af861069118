#include "wallet/orders/WaitPayTableViewCell.h"

#include "ui/CornerClip.h"
#include "wallet/orders/OrderRowParts.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 26;

} // namespace

WaitPayTableViewCell::WaitPayTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseTableViewCell(reuseIdentifier, parent) {
    itemView = new QWidget(contentView());
    itemView->setObjectName(QStringLiteral("itemView"));
    timeLabel = new QLabel(itemView);
    timeLabel->setObjectName(QStringLiteral("timeLabel"));
    headImage = new QLabel(itemView);
    headImage->setObjectName(QStringLiteral("headImage"));
    name_label = new QLabel(itemView);
    name_label->setObjectName(QStringLiteral("name_label"));
    detail_label = new QLabel(itemView);
    detail_label->setObjectName(QStringLiteral("detail_label"));
    cancel_btn = new QPushButton(QStringLiteral("取消订单"), itemView);
    cancel_btn->setObjectName(QStringLiteral("cancel_btn"));
    sure_btn = new QPushButton(QStringLiteral("确认支付"), itemView);
    sure_btn->setObjectName(QStringLiteral("sure_btn"));
    connect(sure_btn, &QPushButton::clicked, this, &WaitPayTableViewCell::sureBtnAction);
    connect(cancel_btn, &QPushButton::clicked, this, &WaitPayTableViewCell::cancelBtnAction);
}

WaitPayTableViewCell::~WaitPayTableViewCell() = default;

void WaitPayTableViewCell::awakeFromNib() {
    BaseTableViewCell::awakeFromNib();
    setSelectionStyle(SelectionStyle::None);
    OrderRowParts::build({itemView, timeLabel, headImage, name_label, detail_label});
    for (QPushButton* button : {sure_btn, cancel_btn}) {
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        ui::clipCorners(button, -1);
    }
    layoutParts();
}

void WaitPayTableViewCell::prepareForReuse() {
    BaseTableViewCell::prepareForReuse();
    setDataModel(nullptr);
}

void WaitPayTableViewCell::setDataModel(std::shared_ptr<OrderModel> dataModel) {
    m_dataModel = std::move(dataModel);
    OrderRowParts::fill({itemView, timeLabel, headImage, name_label, detail_label}, m_dataModel);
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
    const OrderRowParts::Parts parts{itemView, timeLabel, headImage, name_label, detail_label};
    OrderRowParts::place(parts, width(), height(), 0);
    const int right = itemView->width() - 12;
    const int top = itemView->height() - 6 - kButtonHeight;
    sure_btn->setGeometry(right - kButtonWidth, top, kButtonWidth, kButtonHeight);
    cancel_btn->setGeometry(right - 2 * kButtonWidth - 10, top, kButtonWidth, kButtonHeight);
}
