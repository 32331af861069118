/*
 * Draws a count as white centred text on an accent-coloured rounded pill, in an 11-pixel font.
 */
#include "wallet/menu/CountBadgeLabel.h"

#include "ui/Colors.h"

#include <QPainter>
#include <QPainterPath>

CountBadgeLabel::CountBadgeLabel(QWidget* parent)
    : kit::Label(parent) {
    setAlignment(Qt::AlignCenter);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
}

CountBadgeLabel::~CountBadgeLabel() = default;

int CountBadgeLabel::widthFor(int height) const {
    // At least as wide as it is high, so a short count gives a square. Longer text gets 5 pixels
    // of room on each side.
    return std::max(height, fontMetrics().horizontalAdvance(text()) + 10);
}

void CountBadgeLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    const qreal radius = std::min(kCornerRadius, std::min(width(), height()) / 2.0);
    pill.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(pill, ui::accentColor());
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}
