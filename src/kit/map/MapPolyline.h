#pragma once

#include "kit/map/MapOverlay.h"

#include <QtGlobal>

#include <span>
#include <vector>

namespace kit {

// A line through coordinates, kept as projected map points.
class MapPolyline : public MapOverlay {
public:
    MapPolyline() = default;
    MapPolyline(const Coordinate* coordinates, qsizetype count);
    explicit MapPolyline(std::span<const Coordinate> coordinates);

    qsizetype pointCount() const { return qsizetype(m_points.size()); }
    const MapPoint* points() const { return m_points.data(); }
    std::span<const MapPoint> pointSpan() const { return m_points; }
    // Copies the coordinates of points [location, location + length) into out; the range is
    // cut to the points there are. Returns how many were written.
    qsizetype getCoordinates(Coordinate* out, qsizetype location, qsizetype length) const;
    std::vector<Coordinate> coordinates(qsizetype location, qsizetype length) const;

    // The middle of the bounding rectangle.
    Coordinate coordinate() const override;
    // Null for a line without points.
    MapRect boundingMapRect() const override { return m_bounds; }

private:
    std::vector<MapPoint> m_points;
    MapRect m_bounds = MapRect::null();
};

} // namespace kit
