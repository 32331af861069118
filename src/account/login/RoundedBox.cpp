/*
 * Draws a widget as one antialiased rounded rectangle. Each setter clamps and stores its value,
 * then calls update() so paintEvent redraws.
 */
#include "account/login/RoundedBox.h"

#include <QPainter>

#include <algorithm>

RoundedBox::RoundedBox(QWidget* parent)
    : QWidget(parent) {}

RoundedBox::~RoundedBox() = default;

void RoundedBox::setCornerRadius(qreal radius) {
    // A negative radius becomes 0, which gives square corners.
    m_cornerRadius = std::max<qreal>(0, radius);
    update();
}

void RoundedBox::setFillColor(const QColor& color) {
    m_fill = color;
    update();
}

void RoundedBox::setBorder(qreal width, const QColor& color) {
    m_borderWidth = std::max<qreal>(0, width);
    m_borderColor = color;
    update();
}

void RoundedBox::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline, so insetting by half the width keeps the stroke inside
    // the widget. A width of 2 gives an inset of 1.
    const qreal inset = m_borderWidth / 2;
    const QRectF outline = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // The radius is capped at half the shorter side. With no border, a 295×49 box asks for at most
    // 24.5.
    const qreal radius = std::min({m_cornerRadius, outline.width() / 2, outline.height() / 2});
    painter.setBrush(m_fill);
    // The default transparent border draws no outline.
    if (m_borderWidth > 0 && m_borderColor.alpha() > 0)
        painter.setPen(QPen(m_borderColor, m_borderWidth));
    else
        painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(outline, radius, radius);
}
