/*
 * Paints a rounded rectangle with an optional fill and border; each setter stores its values and
 * repaints.
 */
#include "wallet/RoundedBox.h"

#include <QPainter>
#include <QPainterPath>

RoundedBox::RoundedBox(QWidget* parent)
    : QWidget(parent) {}

RoundedBox::~RoundedBox() = default;

void RoundedBox::setCornerRadius(qreal radius) {
    m_cornerRadius = radius;
    update();
}

void RoundedBox::setFillColor(const QColor& color) {
    m_fillColor = color;
    update();
}

void RoundedBox::setBorder(qreal width, const QColor& color) {
    m_borderWidth = width;
    m_borderColor = color;
    update();
}

void RoundedBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen straddles the path, so insetting the box by half the border width keeps the whole
    // stroke inside the widget.
    const qreal inset = m_borderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // The radius is capped at half the shorter side: a 100 by 40 box with border 2 and radius 30
    // becomes 98 by 38 with radius 19.
    const qreal radius = std::min(m_cornerRadius, std::min(box.width(), box.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    if (m_fillColor.alpha() > 0)
        painter.fillPath(path, m_fillColor);
    if (m_borderWidth > 0) {
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.drawPath(path);
    }
}
