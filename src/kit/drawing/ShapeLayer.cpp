/*
 * Holds a path with stroke settings and draws only a slice of the path measured by length. The
 * strokeStart and strokeEnd setters store shares and emit needsDisplay so the owner repaints. draw
 * fills the whole path and strokes the slice that partOfPath computes by flattening curves to
 * polygons and walking their segments.
 */
#include "kit/drawing/ShapeLayer.h"

#include <QLineF>
#include <QPainter>

#include <algorithm>

namespace kit {

// The share is stored as given; clamping to 0..1 happens in partOfPath at draw time.
void ShapeLayer::setStrokeStart(qreal share) {
    m_strokeStart = share;
    Q_EMIT needsDisplay();
}

void ShapeLayer::setStrokeEnd(qreal share) {
    m_strokeEnd = share;
    Q_EMIT needsDisplay();
}

void ShapeLayer::draw(QPainter& painter) const {
    // save and restore keep the hint and pen set here out of the owner's later painting.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The fill covers the whole path, whatever the stroke shares are.
    if (fillColor.alpha() > 0)
        painter.fillPath(path, fillColor);
    QPen pen(strokeColor, lineWidth, Qt::SolidLine, lineCap, Qt::MiterJoin);
    pen.setMiterLimit(miterLimit);
    painter.strokePath(partOfPath(path, m_strokeStart, m_strokeEnd), pen);
    painter.restore();
}

QPainterPath ShapeLayer::partOfPath(const QPainterPath& path, qreal start, qreal end) {
    start = std::clamp<qreal>(start, 0, 1);
    end = std::clamp<qreal>(end, 0, 1);
    QPainterPath out;
    if (end <= start)
        return out;
    const QList<QPolygonF> subpaths = path.toSubpathPolygons();
    qreal total = 0;
    for (const QPolygonF& polygon : subpaths)
        for (qsizetype i = 1; i < polygon.size(); ++i)
            total += QLineF(polygon[i - 1], polygon[i]).length();
    if (total <= 0)
        return out;
    // Example: subpaths of lengths 30 and 70, start 0.2 and end 0.5, give from 20 and to 50. That
    // keeps 20..30 of the first subpath and the first 20 of the second.
    const qreal from = start * total;
    const qreal to = end * total;
    qreal walked = 0;
    for (const QPolygonF& polygon : subpaths) {
        bool open = false;
        for (qsizetype i = 1; i < polygon.size(); ++i) {
            const QLineF segment(polygon[i - 1], polygon[i]);
            const qreal length = segment.length();
            const qreal segmentStart = walked;
            walked += length;
            // Segments wholly before from or after to are skipped, and so are zero-length ones,
            // whose length would be divided by below.
            if (walked < from || segmentStart > to || length <= 0)
                continue;
            // Both parameters are clamped to 0..1, so inner segments are kept whole and only the
            // two edge segments are cut.
            const QPointF a = segment.pointAt(std::max<qreal>(0, (from - segmentStart) / length));
            const QPointF b = segment.pointAt(std::min<qreal>(1, (to - segmentStart) / length));
            // open resets for each subpath, so every kept piece begins with moveTo and pieces of
            // separate subpaths are never joined.
            if (!open) {
                out.moveTo(a);
                open = true;
            }
            out.lineTo(b);
        }
    }
    return out;
}

} // namespace kit
