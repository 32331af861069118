#pragma once

#include "kit/map/MapMath.h"

#include <QColor>

#include <functional>

class QPainter;
class QPointF;

namespace kit {

// Draws one overlay; the map hands it the projection from map points to its own pixels.
class MapOverlayRenderer {
public:
    virtual ~MapOverlayRenderer() = default;
    using Projection = std::function<QPointF(MapPoint)>;
    virtual void draw(QPainter& painter, const Projection& toPixel) const = 0;
};

} // namespace kit
