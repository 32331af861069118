#pragma once

#include "kit/map/MapAnnotation.h"

namespace kit {

// The map's own annotation for where the user is; present once the first fix has arrived.
class MapUserLocation : public MapAnnotation {
public:
    Coordinate coordinate() const override { return m_coordinate; }
    bool isUpdating() const { return m_updating; }
    bool hasLocation() const { return m_hasLocation; }
    // Degrees clockwise from north; negative while unknown.
    double heading() const { return m_heading; }

private:
    friend class MapView;
    Coordinate m_coordinate;
    bool m_updating = false;
    bool m_hasLocation = false;
    double m_heading = -1;
};

} // namespace kit
