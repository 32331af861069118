#include "wallet/result/MoCurveLayer.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

MoCurveLayer::MoCurveLayer(QObject* parent)
    : QObject(parent) {}

MoCurveLayer::~MoCurveLayer() {
    removeAllAnimations();
}

void MoCurveLayer::setProgress(double progress) {
    m_progress = progress;
    // The layer redraws on every change; the drawing is what records the progress.
    m_lastDrawn = progress;
    Q_EMIT needsDisplay();
}

void MoCurveLayer::reset() {
    setProgress(0);
    m_lastDrawn = 0;
    m_finishTarget = 0;
}

void MoCurveLayer::applyAnimation(QVariantAnimation* animation) {
    if (!animation)
        return;
    if (!animation->startValue().isValid())
        animation->setStartValue(m_progress);
    removeAllAnimations();
    animation->setParent(this);
    m_animation = animation;
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setProgress(value.toDouble()); });
    connect(animation, &QAbstractAnimation::finished, this,
            [this, animation] { setProgress(animation->endValue().toDouble()); });
    animation->start();
}

void MoCurveLayer::removeAllAnimations() {
    if (!m_animation)
        return;
    QVariantAnimation* animation = m_animation;
    m_animation = nullptr;
    // Told apart from a finished one by its state: it stops without reaching its end.
    disconnect(animation, nullptr, this, nullptr);
    animation->stop();
    animation->deleteLater();
}

void MoCurveLayer::drawInContext(QPainter& painter) {
    const double p = m_progress;
    m_lastDrawn = p;
    const double pi = std::numbers::pi;
    const double end = (1 - 2 * p) * pi;
    double start = end;
    if (m_finishTarget > 0) {
        if (m_finishTarget - p <= 1 || p <= 0)
            start = end - 2 * pi * p;
    } else if (p <= 0) {
        start = end - 2 * pi * p;
    } else if (p > 1) {
        start = 0;
    }
    const double w = bounds.width();
    const double h = bounds.height();
    const double radius = std::min(w, h) / 2 - 2;
    if (radius <= 0)
        return;
    // Angles grow clockwise on screen here (y down), as the layer's did with its flag off.
    const QRectF circle(w / 2 - radius, h / 2 - radius, 2 * radius, 2 * radius);
    const double startDegrees = -start * 180 / pi;
    double spanDegrees = -(end - start) * 180 / pi;
    QPainterPath arc;
    arc.arcMoveTo(circle, startDegrees);
    arc.arcTo(circle, startDegrees, spanDegrees);
    // The arc turns in a clear stroke: while the mark waits, the disc beneath is what shows.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(arc, QPen(QColor(Qt::transparent), 4, Qt::SolidLine, Qt::RoundCap));
    painter.restore();
}
