/*
 * Fills the widget with a left-to-right gradient from the start colour to the end colour, and lets
 * mouse events pass to whatever lies beneath it.
 */
#include "kit/drawing/GradientLayer.h"

#include <QLinearGradient>
#include <QPainter>

GradientLayer::GradientLayer(const QColor& start, const QColor& end, QWidget* parent)
    : QWidget(parent)
    , m_start(start)
    , m_end(end) {
    setObjectName(QStringLiteral("gradientLayer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GradientLayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The gradient is rebuilt on every paint from the current width, so it always spans the widget
    // after a resize.
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, m_start);
    gradient.setColorAt(1, m_end);
    painter.fillRect(rect(), gradient);
}
