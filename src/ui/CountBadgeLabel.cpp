/*
 * Paints a count badge as an accent rounded rectangle with the text drawn over it, in an 11-pixel
 * font.
 */
#include "ui/CountBadgeLabel.h"

#include "ui/BadgeText.h"
#include "ui/Colors.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

CountBadgeLabel::CountBadgeLabel(QWidget* parent)
    : kit::Label(parent) {
    setAlignment(Qt::AlignCenter);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
}

CountBadgeLabel::~CountBadgeLabel() = default;

int CountBadgeLabel::widthFor(int height) const {
    // The text's advance plus 10 points of padding, clamped to height..4×height: at height 16, an
    // advance of 30 gives 40 and an advance of 2 gives 16.
    return std::clamp(fontMetrics().horizontalAdvance(text()) + 10, height, 4 * height);
}

void CountBadgeLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    const qreal radius = std::min(kCornerRadius, std::min(width(), height()) / 2.0);
    pill.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(pill, ui::accentColor());
    ui::drawBadgeText(painter, QRectF(rect()), radius, font(), 7, text(), Qt::white);
}
