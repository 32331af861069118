/*
 * Paints a strip in the indicator strip colour and keeps a child bar, coloured through its
 * palette, in one of m_indicatorCounts equal slots along the strip's bottom edge. The colour,
 * count and height setters and every resize go through layoutSubviews, which stops any slide and
 * snaps the bar into place. setCurrentIndicatorIndex instead animates the bar's geometry from
 * where it stands to the new slot. While the count is zero neither path touches the bar, which
 * keeps indicatorFrame from dividing by zero.
 */
#include "discovery/banners/HomeImageSwitchIndicatorView.h"

#include "ui/Colors.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPropertyAnimation>

#include <cmath>

namespace {

// The platform's default ease-in-ease-out timing.
QEasingCurve easeInEaseOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

HomeImageSwitchIndicatorView::HomeImageSwitchIndicatorView(QWidget* parent)
    : HomeImageSwitchIndicatorView(QRect(), parent) {}

HomeImageSwitchIndicatorView::HomeImageSwitchIndicatorView(const QRect& frame, QWidget* parent)
    : QWidget(parent)
    , m_indicatorColor(QStringLiteral("#0db09b"))
    , m_indicatorHeight(frame.height()) {
    setGeometry(frame);
    m_indicatorView = new QWidget(this);
    // Without this the palette's Window colour set in layoutSubviews would not be painted.
    m_indicatorView->setAutoFillBackground(true);
    m_slide = new QPropertyAnimation(m_indicatorView, "geometry", this);
    m_slide->setDuration(300);
    m_slide->setEasingCurve(easeInEaseOut());
}

void HomeImageSwitchIndicatorView::setIndicatorColor(const QColor& color) {
    m_indicatorColor = color;
    layoutSubviews();
}

void HomeImageSwitchIndicatorView::setIndicatorCounts(unsigned counts) {
    m_indicatorCounts = counts;
    layoutSubviews();
}

void HomeImageSwitchIndicatorView::setIndicatorHeight(double height) {
    m_indicatorHeight = height;
    layoutSubviews();
}

void HomeImageSwitchIndicatorView::setCurrentIndicatorIndex(unsigned index) {
    m_currentIndicatorIndex = index;
    if (m_indicatorCounts == 0)
        return;
    // Stopping first lets the new slide start from wherever an interrupted one left the bar.
    m_slide->stop();
    m_slide->setStartValue(m_indicatorView->geometry());
    m_slide->setEndValue(indicatorFrame());
    m_slide->start();
}

QRect HomeImageSwitchIndicatorView::indicatorFrame() const {
    // Example: width 320, 3 slots, index 2, height 40 and bar height 4 give QRectF(213.33, 36,
    // 106.67, 4) before rounding to whole pixels.
    const double slot = double(width()) / m_indicatorCounts;
    return QRectF(slot * m_currentIndicatorIndex, height() - m_indicatorHeight, slot,
                  m_indicatorHeight)
        .toRect();
}

void HomeImageSwitchIndicatorView::layoutSubviews() {
    if (m_indicatorCounts == 0)
        return;
    // A slide still running would otherwise move the bar off this frame on its next step.
    m_slide->stop();
    QPalette palette = m_indicatorView->palette();
    palette.setColor(QPalette::Window, m_indicatorColor);
    m_indicatorView->setPalette(palette);
    m_indicatorView->setGeometry(indicatorFrame());
}

void HomeImageSwitchIndicatorView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void HomeImageSwitchIndicatorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ui::indicatorStripColor());
}
