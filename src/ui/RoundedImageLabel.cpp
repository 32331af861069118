/*
 * Paints its pixmap stretched over the whole label and clipped to a rounded rectangle, smoothly
 * scaled.
 */
#include "ui/RoundedImageLabel.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

RoundedImageLabel::RoundedImageLabel(QWidget* parent)
    : kit::Label(parent) {}

RoundedImageLabel::~RoundedImageLabel() = default;

void RoundedImageLabel::setCornerRadius(qreal radius) {
    m_cornerRadius = radius;
    update();
}

void RoundedImageLabel::paintEvent(QPaintEvent*) {
    const QPixmap picture = pixmap();
    if (picture.isNull() || width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect());
    const qreal half = std::min(box.width(), box.height()) / 2;
    // Negative means fully round on the shorter side, and any radius is capped there: 80x40 gives
    // 20 either way.
    const qreal radius = m_cornerRadius < 0 ? half : std::min(m_cornerRadius, half);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    painter.setClipPath(shape);
    painter.drawPixmap(box, picture, QRectF(picture.rect()));
}
