#pragma once

#include "kit/map/MapMath.h"

namespace kit {

// Something drawn on the map over an area; a renderer made by the map's delegate draws it.
class MapOverlay {
public:
    virtual ~MapOverlay() = default;
    virtual Coordinate coordinate() const = 0;
    virtual MapRect boundingMapRect() const = 0;
};

} // namespace kit
