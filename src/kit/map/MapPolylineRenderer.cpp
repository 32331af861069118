/*
 * Projects each map point of the polyline to pixels and strokes them as one antialiased path with
 * round caps and joins.
 */
#include "kit/map/MapPolylineRenderer.h"

#include <QPainter>
#include <QPolygonF>

namespace kit {

MapPolylineRenderer::MapPolylineRenderer(std::shared_ptr<const MapPolyline> polyline)
    : m_polyline(std::move(polyline)) {}

void MapPolylineRenderer::draw(QPainter& painter, const Projection& toPixel) const {
    // Fewer than two points draw no line, and a width of zero or less draws nothing.
    if (!m_polyline || m_polyline->pointCount() < 2 || m_lineWidth <= 0)
        return;
    QPolygonF line;
    line.reserve(m_polyline->pointCount());
    for (const MapPoint& p : m_polyline->pointSpan())
        line << toPixel(p);
    // save and restore keep this pen and hint out of the map's later drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_strokeColor, m_lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(line);
    painter.restore();
}

} // namespace kit
