/*
 * Tests the map projection helpers. mapPointForCoordinate and coordinateForMapPoint convert
 * between latitude/longitude and a square world kMapWorldWidth map points wide, with x growing
 * east and y growing south. The distance helpers turn a gap between map points back into metres.
 * MapRect checks cover union, containment and the null rectangle. MapPolyline checks cover storing
 * projected points and reporting bounds and coordinate slices.
 */
#include "kit/map/MapMath.h"
#include "kit/map/MapPolyline.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace kit;

namespace {
// Arc length of one degree on a sphere of kEarthRadiusMeters (radius times pi/180), the expected
// length of one degree at the equator.
const double kMetersPerDegree = kEarthRadiusMeters * std::numbers::pi / 180.0;
}

TEST(MapMath, ProjectsKnownCoordinatesToTheVendorWorld) {
    // Coordinate (0,0) lands in the middle of the world. y gets a tolerance because it goes
    // through the latitude formula.
    EXPECT_DOUBLE_EQ(mapPointForCoordinate({0, 0}).x, kMapWorldWidth / 2);
    EXPECT_NEAR(mapPointForCoordinate({0, 0}).y, kMapWorldWidth / 2, 1e-6);
    EXPECT_DOUBLE_EQ(mapPointForCoordinate({0, -180}).x, 0);
    EXPECT_DOUBLE_EQ(mapPointForCoordinate({0, 180}).x, kMapWorldWidth);
    // kMapMaxLatitude maps to the top edge and its negative to the bottom edge, both within a
    // thousandth of a map point.
    EXPECT_NEAR(mapPointForCoordinate({kMapMaxLatitude, 0}).y, 0, 1e-3);
    EXPECT_NEAR(mapPointForCoordinate({-kMapMaxLatitude, 0}).y, kMapWorldWidth, 1e-3);
    // Beyond the clamp latitude the projection stays on the world's edge instead of infinity.
    EXPECT_NEAR(mapPointForCoordinate({90, 0}).y, 0, 1e-3);
    // North is up: a higher latitude has a smaller y.
    EXPECT_LT(mapPointForCoordinate({39.9, 116.3}).y, mapPointForCoordinate({30.6, 104.0}).y);
}

TEST(MapMath, ProjectionRoundTrips) {
    for (const Coordinate c :
         {Coordinate{39.9, 116.3}, Coordinate{30.65742, 104.06584}, Coordinate{-33.8688, 151.2093},
          Coordinate{0, 0}, Coordinate{85, -179.999}, Coordinate{-85, 179.999}}) {
        // Each point must come back within 1e-9 degrees, including points near ±85 latitude and
        // ±179.999 longitude.
        const Coordinate back = coordinateForMapPoint(mapPointForCoordinate(c));
        EXPECT_NEAR(back.latitude, c.latitude, 1e-9);
        EXPECT_NEAR(back.longitude, c.longitude, 1e-9);
    }
}

TEST(MapMath, DistancesInMetres) {
    const MapPoint a = mapPointForCoordinate({0, 0});
    EXPECT_NEAR(metersBetweenMapPoints(a, mapPointForCoordinate({1, 0})), kMetersPerDegree, 1e-6);
    EXPECT_NEAR(metersBetweenMapPoints(a, mapPointForCoordinate({0, 1})), kMetersPerDegree, 1e-6);
    EXPECT_DOUBLE_EQ(metersBetweenMapPoints(a, a), 0);
    // East-west metres shrink with the cosine of the latitude.
    EXPECT_NEAR(metersBetweenCoordinates({60, 10}, {60, 10.001}), kMetersPerDegree * 0.001 * 0.5,
                1e-3);
    // Short gaps, as the route connectors compare them, stay exact to the millimetre.
    const Coordinate chengdu{30.65742, 104.06584};
    // Moves 8 m north by converting metres to degrees with the equatorial constant. The test
    // expects exactly 8 m back, within a millimetre.
    const Coordinate north{chengdu.latitude + 8.0 / kMetersPerDegree, chengdu.longitude};
    EXPECT_NEAR(
        metersBetweenMapPoints(mapPointForCoordinate(chengdu), mapPointForCoordinate(north)), 8.0,
        1e-3);
}

TEST(MapMath, RectUnionContainsAndNull) {
    // mapRectMake takes origin x and y, then width and height. a spans x 10..40 and y 20..60, and
    // b spans x -5..5 and y 50..150. Their union therefore has origin (-5,20) and size 45 by 130.
    const MapRect a = mapRectMake(10, 20, 30, 40);
    const MapRect b = mapRectMake(-5, 50, 10, 100);
    EXPECT_EQ(a.united(b), mapRectMake(-5, 20, 45, 130));
    EXPECT_EQ(b.united(a), a.united(b));
    EXPECT_EQ(a.united(MapRect::null()), a);
    EXPECT_EQ(MapRect::null().united(a), a);
    EXPECT_TRUE(MapRect::null().united(MapRect::null()).isNull());
    EXPECT_TRUE(MapRect::null().isEmpty());
    // A zero-sized rectangle at the origin is not null; only MapRect::null() is.
    EXPECT_FALSE(mapRectMake(0, 0, 0, 0).isNull());
    // A rectangle without area, as a north-south line has, still takes part in a union.
    EXPECT_EQ(mapRectMake(0, 0, 0, 10).united(mapRectMake(5, 0, 0, 10)), mapRectMake(0, 0, 5, 10));
    EXPECT_TRUE(a.contains({10, 20}));
    // contains counts the far edges: (40,60) is a's maximum corner and is inside, while x 40.5 is
    // outside.
    EXPECT_TRUE(a.contains({40, 60}));
    EXPECT_FALSE(a.contains({40.5, 60}));
    EXPECT_FALSE(MapRect::null().contains({0, 0}));
}

TEST(MapPolyline, HoldsProjectedPointsCoordinatesAndBounds) {
    const Coordinate coords[] = {{39.9, 116.3}, {39.95, 116.4}, {39.85, 116.35}};
    const MapPolyline line(coords, 3);
    ASSERT_EQ(line.pointCount(), 3);
    EXPECT_EQ(line.points()[1], mapPointForCoordinate(coords[1]));
    const MapRect bounds = line.boundingMapRect();
    // With north up, minY comes from the highest latitude (39.95, the second point) and maxY from
    // the lowest (39.85, the third). minX comes from the smallest longitude (116.3, the first
    // point) and maxX from the largest (116.4, the second).
    EXPECT_DOUBLE_EQ(bounds.minX(), mapPointForCoordinate(coords[0]).x);
    EXPECT_DOUBLE_EQ(bounds.maxX(), mapPointForCoordinate(coords[1]).x);
    EXPECT_DOUBLE_EQ(bounds.minY(), mapPointForCoordinate(coords[1]).y);
    EXPECT_DOUBLE_EQ(bounds.maxY(), mapPointForCoordinate(coords[2]).y);

    const std::vector<Coordinate> tail = line.coordinates(1, 5); // cut to what is there
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_NEAR(tail[0].latitude, 39.95, 1e-9);
    EXPECT_NEAR(tail[1].longitude, 116.35, 1e-9);
    Coordinate out{};
    // Start index 3 equals the point count and -1 is negative. Both copy nothing and return 0.
    EXPECT_EQ(line.getCoordinates(&out, 3, 1), 0);
    EXPECT_EQ(line.getCoordinates(&out, -1, 1), 0);

    // A polyline built from nullptr with count 0 is valid and empty, and its bounds are the null
    // rectangle.
    const MapPolyline empty(nullptr, 0);
    EXPECT_EQ(empty.pointCount(), 0);
    EXPECT_TRUE(empty.boundingMapRect().isNull());
    EXPECT_TRUE(empty.coordinates(0, 1).empty());
}
