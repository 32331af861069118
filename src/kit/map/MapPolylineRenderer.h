/*
 * A renderer holding a shared, read-only polyline and the pen settings draw uses; one polyline can
 * back several renderers.
 */
#pragma once

#include "kit/map/MapOverlayRenderer.h"
#include "kit/map/MapPolyline.h"

#include <memory>

namespace kit {

class MapPolylineRenderer : public MapOverlayRenderer {
public:
    explicit MapPolylineRenderer(std::shared_ptr<const MapPolyline> polyline);

    const std::shared_ptr<const MapPolyline>& polyline() const { return m_polyline; }
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width) { m_lineWidth = width; }
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor& color) { m_strokeColor = color; }

    void draw(QPainter& painter, const Projection& toPixel) const override;

private:
    std::shared_ptr<const MapPolyline> m_polyline;
    // Zero by default, and draw skips widths of zero or less, so nothing shows until a width is
    // set.
    double m_lineWidth = 0;
    QColor m_strokeColor = Qt::black;
};

} // namespace kit
