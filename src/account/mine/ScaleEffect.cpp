/*
 * Paints the source widget's pixmap scaled about the centre of its bounding rect. setScale
 * repaints, and scales above 1 also widen the drawn area.
 */
#include "account/mine/ScaleEffect.h"

#include <QPainter>

ScaleEffect::ScaleEffect(QObject* parent)
    : QGraphicsEffect(parent) {}

ScaleEffect::~ScaleEffect() = default;

void ScaleEffect::setScale(qreal scale) {
    if (m_scale == scale)
        return;
    m_scale = scale;
    // The bounding rect is refreshed before the repaint because boundingRectFor depends on the
    // scale.
    updateBoundingRect();
    update();
}

QRectF ScaleEffect::boundingRectFor(const QRectF& rect) const {
    // Below 1 the area stays the widget's own; at 1.2 a 270 by 320 card gets a 324 by 384 area
    // about the same centre.
    const qreal grown = std::max<qreal>(1, m_scale);
    const QPointF centre = rect.center();
    return QRectF(centre.x() - rect.width() * grown / 2, centre.y() - rect.height() * grown / 2,
                  rect.width() * grown, rect.height() * grown);
}

void ScaleEffect::draw(QPainter* painter) {
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, NoPad);
    // Nothing is drawn when the source gives no pixmap.
    if (source.isNull())
        return;
    const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->translate(centre);
    painter->scale(m_scale, m_scale);
    painter->translate(-centre);
    painter->drawPixmap(offset, source);
    painter->restore();
}
