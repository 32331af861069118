/*
 * Builds, styles, places and fills the widgets that both order rows share. A caller keeps the
 * Parts struct and passes it to each step in turn: make once, style once, then place on each
 * resize and fill for each model. The card is the parent of every other part, so all geometry
 * after the card's own is relative to the card.
 */
#include "wallet/orders/OrderRowParts.h"

#include "kit/drawing/View.h"
#include "kit/text/Label.h"
#include "ui/Colors.h"
#include "ui/ElidedLabel.h"
#include "ui/Images.h"
#include "ui/RemoteImage.h"
#include "ui/RoundedBox.h"
#include "ui/RoundedImageLabel.h"
#include "ui/WrappingLabel.h"

#include <QLabel>

#include <algorithm>

namespace OrderRowParts {

Parts make(QWidget* contentView, const char* timeName, const char* nameName) {
    Parts parts;
    parts.card = kit::named<RoundedBox>(QStringLiteral("itemView"), contentView);
    parts.time = kit::named<kit::Label>(QLatin1String(timeName), parts.card);
    parts.line = kit::named<RoundedBox>(QStringLiteral("timeLine"), parts.card);
    parts.head = kit::named<RoundedImageLabel>(QStringLiteral("headImage"), parts.card);
    parts.name = kit::named<ElidedLabel>(QLatin1String(nameName), parts.card);
    auto* detail = new WrappingLabel(parts.card);
    // The amounts shrink rather than leave digits out.
    detail->setMinimumScaleFactor(0);
    parts.detail = detail;
    // The detail label's object name is fixed, while the time and name labels take the names the
    // caller gives.
    parts.detail->setObjectName(QStringLiteral("detail_label"));
    return parts;
}

void style(const Parts& parts) {
    parts.card->setFillColor(Qt::white);
    parts.card->setCornerRadius(8);
    parts.line->setFillColor(ui::screenBackgroundColor());
    parts.detail->setWordWrap(true);
    parts.detail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void place(const Parts& parts, int rowWidth, int rowHeight, int timeRoom) {
    // Sizes clamp at zero, so a row narrower than its insets gives empty widgets, not negative
    // sizes.
    const int cardWidth = std::max(0, rowWidth - 2 * kCardInset);
    const int cardHeight = std::max(0, rowHeight - kCardInset);
    parts.card->setGeometry(kCardInset, kCardInset, cardWidth, cardHeight);
    const int side = 12;
    // The time label gives up timeRoom at its right; the cancelled-or-completed row passes 66 + 12
    // = 78 for its state word.
    parts.time->setGeometry(side, 0, std::max(0, cardWidth - 2 * side - timeRoom),
                            kTimeStripHeight);
    parts.line->setGeometry(side, kTimeStripHeight, std::max(0, cardWidth - 2 * side), 1);
    const int top = kTimeStripHeight + 10;
    parts.head->setGeometry(side, top, kHeadSize, kHeadSize);
    // Text starts right of the picture: 12 + 50 + 10 = 72 from the card's left edge.
    const int textLeft = side + kHeadSize + 10;
    const int textWidth = std::max(0, cardWidth - textLeft - side);
    parts.name->setGeometry(textLeft, top, textWidth, 20);
    parts.detail->setGeometry(textLeft, top + 22, textWidth, 34);
}

void fill(const Parts& parts, const std::shared_ptr<OrderModel>& order) {
    if (!order) {
        parts.time->clear();
        parts.name->clear();
        parts.detail->clear();
        // The pending load is cancelled as well as the picture cleared, since a load still running
        // could set the picture again after the clear.
        ui::cancelCurrentImageLoad(parts.head);
        parts.head->clear();
        return;
    }
    // The named image is the fallback handed over along with the picture's address.
    ui::showRemoteImage(parts.head, order->pic, ui::imageNamed(QStringLiteral("loading_error")));
    parts.name->setText(order->mchName);
    parts.time->setText(order->tranTime);
    parts.detail->setText(order->amountText());
}

} // namespace OrderRowParts
