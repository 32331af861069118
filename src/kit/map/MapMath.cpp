/*
 * Projects coordinates to and from a spherical Mercator square, measures great-circle distances,
 * and keeps axis-aligned rectangles in map points. An infinite origin marks the empty rectangle,
 * so united() can start from null() and grow.
 */
#include "kit/map/MapMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kit {

namespace {
constexpr double kDegrees = std::numbers::pi / 180.0;
}

MapRect MapRect::null() {
    constexpr double inf = std::numeric_limits<double>::infinity();
    return {{inf, inf}, {0, 0}};
}

bool MapRect::isNull() const {
    return std::isinf(origin.x) || std::isinf(origin.y);
}

bool MapRect::isEmpty() const {
    return isNull() || size.width <= 0 || size.height <= 0;
}

bool MapRect::contains(MapPoint point) const {
    return !isNull() && point.x >= minX() && point.x <= maxX() && point.y >= minY() &&
           point.y <= maxY();
}

// Example: {0,0,10,10} united with {5,5,10,10} gives origin 0,0 and size 15×15.
MapRect MapRect::united(const MapRect& other) const {
    if (other.isNull())
        return *this;
    if (isNull())
        return other;
    const double x = std::min(minX(), other.minX());
    const double y = std::min(minY(), other.minY());
    return {{x, y}, {std::max(maxX(), other.maxX()) - x, std::max(maxY(), other.maxY()) - y}};
}

MapRect mapRectMake(double x, double y, double width, double height) {
    return {{x, y}, {width, height}};
}

MapPoint mapPointForCoordinate(Coordinate coordinate) {
    // Clamping keeps 1 - sinLat above zero so the log stays finite. Latitude 0 and longitude 0
    // land at x = y = 134217728, the world's centre.
    const double latitude = std::clamp(coordinate.latitude, -kMapMaxLatitude, kMapMaxLatitude);
    const double x = (coordinate.longitude + 180.0) / 360.0 * kMapWorldWidth;
    const double sinLat = std::sin(latitude * kDegrees);
    const double y =
        (0.5 - std::log((1 + sinLat) / (1 - sinLat)) / (4 * std::numbers::pi)) * kMapWorldWidth;
    return {x, y};
}

Coordinate coordinateForMapPoint(MapPoint point) {
    const double longitude = point.x / kMapWorldWidth * 360.0 - 180.0;
    // The inverse of the projection: y = 0 gives n = π and so the clamp latitude of about 85.05.
    const double n = std::numbers::pi * (1 - 2 * point.y / kMapWorldWidth);
    const double latitude = std::atan(std::sinh(n)) / kDegrees;
    return {latitude, longitude};
}

double metersBetweenCoordinates(Coordinate a, Coordinate b) {
    // Haversine: stable for the few-metre gaps the route rules compare.
    const double dLat = (b.latitude - a.latitude) * kDegrees;
    const double dLon = (b.longitude - a.longitude) * kDegrees;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(a.latitude * kDegrees) * std::cos(b.latitude * kDegrees) *
                         std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can push sqrt(h) just above 1, outside asin's domain; the min keeps it within.
    return 2 * kEarthRadiusMeters * std::asin(std::min(1.0, std::sqrt(h)));
}

double metersBetweenMapPoints(MapPoint a, MapPoint b) {
    return metersBetweenCoordinates(coordinateForMapPoint(a), coordinateForMapPoint(b));
}

double mapPointsPerMeterAtLatitude(double latitude) {
    const double clamped = std::clamp(latitude, -kMapMaxLatitude, kMapMaxLatitude);
    // At the equator this is about 6.70 points a metre. At latitude 60 the cosine halves, and the
    // value doubles to about 13.4.
    return kMapWorldWidth /
           (2 * std::numbers::pi * kEarthRadiusMeters * std::cos(clamped * kDegrees));
}

} // namespace kit
