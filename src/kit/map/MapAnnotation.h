#pragma once

#include "kit/map/Coordinate.h"

#include <QString>

namespace kit {

// Something the map marks at one coordinate, with a view its delegate may provide.
class MapAnnotation {
public:
    virtual ~MapAnnotation() = default;
    virtual Coordinate coordinate() const = 0;
    virtual QString title() const { return {}; }
    virtual QString subtitle() const { return {}; }
};

} // namespace kit
