#pragma once

#include "kit/map/Coordinate.h"

namespace kit {

// Map points are a spherical Mercator projection of the earth onto a square world that is
// kMapWorldWidth units wide, x growing east from longitude -180 and y growing south from the
// northern clamp latitude, as the vendor map kits count them.
inline constexpr double kMapWorldWidth = 268435456.0; // 2^28
// Latitudes beyond this would project to infinity; they are clamped to it.
inline constexpr double kMapMaxLatitude = 85.0511287798066;
// The sphere of the projection, also used for distances so that both agree.
inline constexpr double kEarthRadiusMeters = 6378137.0;

struct MapPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const MapPoint&, const MapPoint&) = default;
};

struct MapSize {
    double width = 0;
    double height = 0;
    friend bool operator==(const MapSize&, const MapSize&) = default;
};

struct MapRect {
    MapPoint origin;
    MapSize size;

    // The rectangle that holds nothing: the neutral element of united().
    static MapRect null();
    bool isNull() const;
    // Null, or without area.
    bool isEmpty() const;
    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    MapPoint center() const { return {origin.x + size.width / 2, origin.y + size.height / 2}; }
    // Edges count as inside, so a rectangle without area still holds its own corner.
    bool contains(MapPoint point) const;
    // The smallest rectangle that holds both; a null rectangle adds nothing.
    MapRect united(const MapRect& other) const;
    friend bool operator==(const MapRect&, const MapRect&) = default;
};

MapRect mapRectMake(double x, double y, double width, double height);
MapPoint mapPointForCoordinate(Coordinate coordinate);
Coordinate coordinateForMapPoint(MapPoint point);
// Great-circle distance between the coordinates of two map points.
double metersBetweenMapPoints(MapPoint a, MapPoint b);
double metersBetweenCoordinates(Coordinate a, Coordinate b);
// How many map points one metre spans at a latitude (Mercator stretches towards the poles).
double mapPointsPerMeterAtLatitude(double latitude);

} // namespace kit
