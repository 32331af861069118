#include "wallet/orders/OrderRowParts.h"

#include "ui/CornerClip.h"
#include "ui/Images.h"
#include "ui/RemoteImage.h"

#include <QLabel>

#include <algorithm>

namespace OrderRowParts {

namespace {

void setPointSize(QLabel* label, qreal size) {
    QFont font = label->font();
    font.setPointSizeF(size);
    label->setFont(font);
}

} // namespace

void build(const Parts& parts) {
    parts.card->setAttribute(Qt::WA_StyledBackground);
    ui::clipCorners(parts.card, 8);
    setPointSize(parts.time, 12);
    setPointSize(parts.name, 15);
    setPointSize(parts.detail, 12);
    parts.detail->setWordWrap(true);
    parts.detail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    parts.head->setAlignment(Qt::AlignCenter);
    parts.head->setScaledContents(true);
    ui::clipCorners(parts.head, -1);
}

void place(const Parts& parts, int rowWidth, int rowHeight, int timeRoom) {
    const int cardWidth = std::max(0, rowWidth - 2 * kCardInset);
    const int cardHeight = std::max(0, rowHeight - kCardInset);
    parts.card->setGeometry(kCardInset, kCardInset, cardWidth, cardHeight);
    const int side = 12;
    parts.time->setGeometry(side, 0, std::max(0, cardWidth - 2 * side - timeRoom),
                            kTimeStripHeight);
    const int top = kTimeStripHeight + 8;
    parts.head->setGeometry(side, top, kHeadSize, kHeadSize);
    const int textLeft = side + kHeadSize + 10;
    const int textWidth = std::max(0, cardWidth - textLeft - side);
    parts.name->setGeometry(textLeft, top, textWidth, 22);
    parts.detail->setGeometry(textLeft, top + 24, textWidth, 34);
}

void fill(const Parts& parts, const std::shared_ptr<OrderModel>& order) {
    if (!order) {
        parts.time->clear();
        parts.name->clear();
        parts.detail->clear();
        ui::cancelCurrentImageLoad(parts.head);
        parts.head->clear();
        return;
    }
    ui::showRemoteImage(parts.head, order->pic, ui::imageNamed(QStringLiteral("loading_error")));
    parts.name->setText(order->mchName);
    parts.time->setText(order->tranTime);
    parts.detail->setText(order->amountText());
}

} // namespace OrderRowParts
