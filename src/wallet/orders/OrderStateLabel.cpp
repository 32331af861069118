/*
 * Paints a state word inside a rounded frame of the same colour, drawing both itself rather than
 * through the label's own painting.
 */
#include "wallet/orders/OrderStateLabel.h"

#include <QPainter>
#include <QPainterPath>

OrderStateLabel::OrderStateLabel(QWidget* parent)
    : kit::Label(parent) {
    setAlignment(Qt::AlignCenter);
}

OrderStateLabel::~OrderStateLabel() = default;

void OrderStateLabel::setColor(const QColor& color) {
    m_color = color;
    update();
}

void OrderStateLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pulling the path in by half the pen width keeps the whole stroke inside the widget instead
    // of half of it clipped at the edges.
    const qreal inset = kBorderWidth / 2;
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kCornerRadius,
                         kCornerRadius);
    painter.setPen(QPen(m_color, kBorderWidth));
    painter.drawPath(frame);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}
