/*
 * Paints a filled triangle in the view's colour, rotated about the view's centre by the stored
 * angle. Both setters trigger a repaint.
 */
#include "account/invitations/DropArrowView.h"

#include "ui/Colors.h"

#include <QPainter>
#include <QPainterPath>

#include <numbers>

DropArrowView::DropArrowView(QWidget* parent)
    : QWidget(parent)
    , m_color(ui::textColor()) {}

DropArrowView::~DropArrowView() = default;

void DropArrowView::setRotation(qreal radians) {
    m_rotation = radians;
    update();
}

void DropArrowView::setColor(const QColor& color) {
    m_color = color;
    update();
}

void DropArrowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    // Converts radians to the degrees that QPainter expects.
    painter.rotate(m_rotation * 180.0 / std::numbers::pi);
    // One pixel short of half the smaller side leaves room for antialiasing. A 12-square view
    // gives half = 5 and a triangle from (−5, −2.5) across to (5, −2.5) and down to (0, 2.5).
    const qreal half = std::min(width(), height()) / 2.0 - 1;
    QPainterPath arrow;
    arrow.moveTo(-half, -half / 2);
    arrow.lineTo(half, -half / 2);
    arrow.lineTo(0, half / 2);
    arrow.closeSubpath();
    painter.fillPath(arrow, m_color);
}
