/*
 * Paints a rounded box: the fill is cut to the rounded corners of any RoundedBox ancestors and the
 * border is stroked on an outline inset by half its width. roundedOutline and insideRoundedBoxes
 * are free functions so other widgets can clip their own painting the same way.
 */
#include "ui/RoundedBox.h"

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
    const QPainterPath path = roundedOutline(rect(), m_cornerRadius, m_borderWidth);
    // A transparent fill draws nothing, so the ancestor walk is skipped as well.
    if (m_fillColor.alpha() > 0)
        painter.fillPath(insideRoundedBoxes(this, path), m_fillColor);
    if (m_borderWidth > 0) {
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.drawPath(path);
    }
}

QPainterPath roundedOutline(const QRectF& bounds, qreal cornerRadius, qreal borderWidth) {
    // A pen is centred on the path, so half its width lies outside. For 100x40 bounds, border 2
    // and radius 30: box 98x38 at offset 1, radius min(30, 19) = 19.
    const qreal inset = borderWidth / 2;
    const QRectF box = bounds.adjusted(inset, inset, -inset, -inset);
    const qreal radius = std::min(cornerRadius, std::min(box.width(), box.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

QPainterPath insideRoundedBoxes(const QWidget* widget, QPainterPath shape) {
    // Starts at the parent, since a box's own rounding is already in the path it fills.
    for (const QWidget* holder = widget->parentWidget(); holder; holder = holder->parentWidget()) {
        const auto* box = qobject_cast<const RoundedBox*>(holder);
        if (!box || box->cornerRadius() <= 0)
            continue;
        const QRectF bounds = box->rect();
        const qreal radius =
            std::min(box->cornerRadius(), std::min(bounds.width(), bounds.height()) / 2);
        // The widget's origin in the box's coordinates; the box outline is moved back by it so the
        // intersection stays in the widget's own coordinates.
        const QPointF offset = widget->mapTo(box, QPoint(0, 0));
        const QRectF drawn = shape.boundingRect().translated(offset);
        // Most of what a box holds keeps clear of its corners: nothing to cut.
        if (bounds.adjusted(radius, 0, -radius, 0).contains(drawn) ||
            bounds.adjusted(0, radius, 0, -radius).contains(drawn))
            continue;
        QPainterPath rounded;
        rounded.addRoundedRect(bounds, radius, radius);
        // Each enclosing rounded box narrows the shape further, so nested boxes combine.
        shape = shape.intersected(rounded.translated(-offset));
    }
    return shape;
}
