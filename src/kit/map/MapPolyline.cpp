/*
 * Converts a line's coordinates to map points once, at construction, and keeps their bounding
 * rectangle. Coordinates are converted back only when asked for.
 */
#include "kit/map/MapPolyline.h"

#include <algorithm>

namespace kit {

// A null pointer or a count of zero or less gives an empty line whose bounds stay null.
MapPolyline::MapPolyline(const Coordinate* coordinates, qsizetype count)
    : MapPolyline(coordinates && count > 0 ? std::span(coordinates, size_t(count))
                                           : std::span<const Coordinate>()) {}

MapPolyline::MapPolyline(std::span<const Coordinate> coordinates) {
    m_points.reserve(coordinates.size());
    for (const Coordinate& c : coordinates)
        m_points.push_back(mapPointForCoordinate(c));
    if (m_points.empty())
        return;
    // X and Y extremes are found separately, as they may come from different points. Points (1,5)
    // and (4,2) give a rect at (1,2) of size 3 by 3.
    auto [minX, maxX] = std::minmax_element(m_points.begin(), m_points.end(),
                                            [](auto a, auto b) { return a.x < b.x; });
    auto [minY, maxY] = std::minmax_element(m_points.begin(), m_points.end(),
                                            [](auto a, auto b) { return a.y < b.y; });
    m_bounds = mapRectMake(minX->x, minY->y, maxX->x - minX->x, maxY->y - minY->y);
}

qsizetype MapPolyline::getCoordinates(Coordinate* out, qsizetype location, qsizetype length) const {
    if (!out || location < 0 || length <= 0 || location >= pointCount())
        return 0;
    // Example: five points, location 3 and length 10 give n = 2, copying points 3 and 4.
    const qsizetype n = std::min(length, pointCount() - location);
    for (qsizetype i = 0; i < n; ++i)
        out[i] = coordinateForMapPoint(m_points[size_t(location + i)]);
    return n;
}

std::vector<Coordinate> MapPolyline::coordinates(qsizetype location, qsizetype length) const {
    // Sized for the request, then shrunk to what was written; a negative length gives an empty
    // vector.
    std::vector<Coordinate> out(size_t(std::max<qsizetype>(0, length)));
    out.resize(size_t(getCoordinates(out.data(), location, length)));
    return out;
}

Coordinate MapPolyline::coordinate() const {
    return m_bounds.isNull() ? Coordinate{} : coordinateForMapPoint(m_bounds.center());
}

} // namespace kit
