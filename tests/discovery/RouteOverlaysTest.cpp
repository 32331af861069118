/*
 * Checks how route data becomes map overlays. CommonUtility parses "longitude,latitude" text into
 * coordinates and polylines and computes bounding map rects. MANaviRoute turns a path, a walking
 * leg, a segment or a transit plan into an ordered list of step lines, dashed connectors and step
 * markers, which it can add to and remove from a map. Helpers place points a set number of metres
 * north on the map's sphere, format them as step texts, and reduce overlay lists to strings of S
 * and C, so order is checked in one comparison. LogCapture collects Qt messages to check the
 * warnings about invalid arguments.
 */
#include "discovery/map/CommonUtility.h"
#include "discovery/map/MANaviRoute.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <numbers>

namespace {

// This is the length of one degree of latitude on a sphere of the map's radius.
const double kMetersPerDegree = kit::kEarthRadiusMeters * std::numbers::pi / 180.0;
const kit::Coordinate kOrigin{30.65742, 104.06584};

// Moving only in latitude keeps the distance along the meridian equal to meters on that sphere.
kit::Coordinate northOf(kit::Coordinate c, double meters) {
    return {c.latitude + meters / kMetersPerDegree, c.longitude};
}

// Longitude comes first and 12 decimals are used, so even sub-metre offsets survive the round trip
// through text.
QString text(std::initializer_list<kit::Coordinate> points) {
    QStringList parts;
    for (const kit::Coordinate& c : points)
        parts << QString::number(c.longitude, 'f', 12) + u',' +
                     QString::number(c.latitude, 'f', 12);
    return parts.join(u';');
}

// Instructions are numbered from 0, so "step 1" is the second text passed in.
kit::RoutePath pathOf(std::initializer_list<QString> stepTexts) {
    kit::RoutePath path;
    int n = 0;
    for (const QString& t : stepTexts)
        path.steps.append({t, QStringLiteral("step %1").arg(n++)});
    return path;
}

// What kind each overlay is, in order: "S" for a step line, "C" for a connector.
QString kinds(const QList<std::shared_ptr<kit::MapOverlay>>& overlays) {
    QString out;
    for (const auto& overlay : overlays)
        out += std::dynamic_pointer_cast<LineDashPolyline>(overlay) ? u'C' : u'S';
    return out;
}

QString kinds(const MANaviRoute& route) {
    return kinds(route.routePolylines());
}

// Catches the warnings written while it lives.
class LogCapture {
public:
    // The handler is a plain function pointer with no object, so lines go to a static list that is
    // cleared at each construction; the previous handler is restored on destruction.
    LogCapture() { s_lines.clear(), m_previous = qInstallMessageHandler(&handler); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& message) {
        s_lines << message;
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

} // namespace

TEST(CommonUtility, ParsesCoordinateTexts) {
    struct Case {
        QString text;
        QString token;
        std::vector<kit::Coordinate> expected;
    };
    const Case cases[] = {
        {"116.3,39.9;116.4,39.95", ";", {{39.9, 116.3}, {39.95, 116.4}}},
        {"116.3,39.9;116.4", ";", {{39.9, 116.3}}},                      // odd last number
        {"116.3,39.9,116.4,39.95", {}, {{39.9, 116.3}, {39.95, 116.4}}}, // default token
        {" 116.3, 39.9", ";", {{39.9, 116.3}}},                          // leading blanks
        {"116.3|39.9|116.4|39.95", "|", {{39.9, 116.3}, {39.95, 116.4}}},
        {"116.3,abc;116.4,39.95", ";", {{39.95, 116.4}}},      // a piece that is no number
        {"116.3,39.9;;116.4,39.95", ";", {{39.9, 116.3}}},     // an empty piece shifts the pairs
        {"116.3,95;116.4,39.95;inf,1", ";", {{39.95, 116.4}}}, // out of range, not finite
        {"116.3", ";", {}},
        {"", ";", {}},
    };
    // The count written through the pointer must equal the number of coordinates returned.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        qsizetype count = -1;
        const auto coordinates = CommonUtility::coordinatesForString(c.text, &count, c.token);
        ASSERT_EQ(coordinates.size(), c.expected.size());
        EXPECT_EQ(count, qsizetype(c.expected.size()));
        for (size_t i = 0; i < coordinates.size(); ++i) {
            EXPECT_DOUBLE_EQ(coordinates[i].latitude, c.expected[i].latitude);
            EXPECT_DOUBLE_EQ(coordinates[i].longitude, c.expected[i].longitude);
        }
    }
    // A null text leaves the count untouched, while the empty string "" in the cases above sets it
    // to 0.
    qsizetype untouched = 7;
    EXPECT_TRUE(CommonUtility::coordinatesForString(QString(), &untouched, {}).empty());
    EXPECT_EQ(untouched, 7);
}

TEST(CommonUtility, PolylineOnlyForTextsWithPoints) {
    EXPECT_EQ(CommonUtility::polylineForCoordinateString({}), nullptr);
    EXPECT_EQ(CommonUtility::polylineForCoordinateString("116.3"), nullptr);
    // Text with no valid pair gives no polyline at all, not an empty one.
    EXPECT_EQ(CommonUtility::polylineForCoordinateString("x,y;z,w"), nullptr);
    const auto line = CommonUtility::polylineForCoordinateString("116.3,39.9;116.4,39.95");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->pointCount(), 2);
}

TEST(MANaviRoute, ThreeStepPathRunsStepStepConnectorStepConnector) {
    // Steps are 100 metres long with 20-metre gaps between them, well over the connector
    // threshold.
    const kit::Coordinate a = kOrigin, b = northOf(a, 100), c = northOf(b, 20), d = northOf(c, 100),
                          e = northOf(d, 20), f = northOf(e, 100);
    const kit::RoutePath path = pathOf({text({a, b}), text({c, d}), text({e, f})});
    const auto route = MANaviRoute::naviRouteForPath(&path, MANaviAnnotationTypeDrive);
    // A connector comes after the step it leads to: step 0, step 1, connector b to c, step 2,
    // connector d to e.
    EXPECT_EQ(kinds(*route), "SSCSC");

    // Connectors run from the end of the previous line to the start of the next.
    const auto connector = std::dynamic_pointer_cast<LineDashPolyline>(route->routePolylines()[2]);
    // coordinates(0, 2) reads the connector's two end points.
    const auto ends = connector->polyline()->coordinates(0, 2);
    EXPECT_NEAR(ends[0].latitude, b.latitude, 1e-9);
    EXPECT_NEAR(ends[1].latitude, c.latitude, 1e-9);

    // Every step but the first has a marker at its first point with its instruction.
    ASSERT_EQ(route->naviAnnotations().size(), 2);
    EXPECT_EQ(route->naviAnnotations()[0]->title(), "step 1");
    EXPECT_NEAR(route->naviAnnotations()[0]->coordinate().latitude, c.latitude, 1e-9);
    EXPECT_EQ(route->naviAnnotations()[1]->title(), "step 2");
    for (const auto& overlay : route->routePolylines()) {
        if (auto line = std::dynamic_pointer_cast<MANaviPolyline>(overlay)) {
            EXPECT_EQ(line->type(), MANaviAnnotationTypeDrive);
        }
    }
    // Driving and walking colours are both (0,122,255), and markers are visible by default.
    EXPECT_EQ(route->routeColor(), QColor(0, 122, 255));
    EXPECT_EQ(route->walkingColor(), QColor(0, 122, 255));
    EXPECT_TRUE(route->anntationVisible());
}

// The map's route and the plain builders draw the same connectors.
TEST(MANaviRoute, ConnectorOnlyOverGapsOfMoreThanEightMetres) {
    struct Case {
        double gap;
        bool connector;
    };
    for (const Case c :
         {Case{0, false}, Case{7.9, false}, Case{7.999, false}, Case{8.1, true}, Case{9, true}}) {
        SCOPED_TRACE(c.gap);
        const kit::Coordinate end = northOf(kOrigin, 50);
        const kit::Coordinate next = northOf(end, c.gap);
        const kit::RoutePath path = pathOf({text({kOrigin, end}), text({next, northOf(next, 50)})});
        EXPECT_EQ(kinds(*MANaviRoute::naviRouteForPath(&path, 0)), c.connector ? "SSC" : "SS");
        EXPECT_EQ(kinds(CommonUtility::polylinesForPath(&path)), c.connector ? "SSC" : "SS");
    }
    // The rule itself, on a gap that is exactly 8 metres on the map's sphere.
    const kit::Coordinate at8{kOrigin.latitude + 8.0 / kMetersPerDegree, kOrigin.longitude};
    // The distance function agrees with northOf to 1e-6, so the gaps above are the distances the
    // rule sees.
    EXPECT_NEAR(kit::metersBetweenCoordinates(kOrigin, at8), 8.0, 1e-6);
    EXPECT_EQ(MANaviRoute::replenishPolylineWithStart(kOrigin, kOrigin), nullptr);
    EXPECT_NE(MANaviRoute::replenishPolylineWithStart(kOrigin, northOf(kOrigin, 8.01)), nullptr);
}

TEST(MANaviRoute, OneStepGivesOneLineAndNoMarker) {
    const kit::RoutePath path = pathOf({text({kOrigin, northOf(kOrigin, 30)})});
    const auto route = MANaviRoute::naviRouteForPath(&path, MANaviAnnotationTypeWalking);
    EXPECT_EQ(kinds(*route), "S");
    EXPECT_TRUE(route->naviAnnotations().isEmpty());
    // A walking route's step line has type 1.
    EXPECT_EQ(std::dynamic_pointer_cast<MANaviPolyline>(route->routePolylines()[0])->type(), 1);
}

TEST(MANaviRoute, BadStepsAreSkippedAndConnectorsStartFromTheLastLineDrawn) {
    const kit::Coordinate a = kOrigin, b = northOf(a, 100), c = northOf(b, 30), d = northOf(c, 100);
    // Step 1 is empty, step 2 has a single number, step 3 only garbage: none draws anything.
    const kit::RoutePath path = pathOf({text({a, b}), QString(), "116.3", "x,y;z,w", text({c, d})});
    const auto route = MANaviRoute::naviRouteForPath(&path, 0);
    EXPECT_EQ(kinds(*route), "SSC");
    const auto ends = std::dynamic_pointer_cast<LineDashPolyline>(route->routePolylines()[2])
                          ->polyline()
                          ->coordinates(0, 2);
    EXPECT_NEAR(ends[0].latitude, b.latitude, 1e-9);
    EXPECT_NEAR(ends[1].latitude, c.latitude, 1e-9);
    ASSERT_EQ(route->naviAnnotations().size(), 1);
    EXPECT_EQ(route->naviAnnotations()[0]->title(), "step 4");

    // A first step that draws nothing leaves the next one without a connector to start from.
    const kit::RoutePath headless = pathOf({"bad", text({c, d})});
    // A marker is still placed for a drawn step even when there was no earlier line to connect it
    // to.
    const auto second = MANaviRoute::naviRouteForPath(&headless, 0);
    EXPECT_EQ(kinds(*second), "S");
    EXPECT_EQ(second->naviAnnotations().size(), 1);
}

TEST(MANaviRoute, NoPathOrNoStepsGivesAnEmptyRouteThatFramesNothing) {
    const kit::RoutePath empty;
    // A null path and a path with no steps both give an empty route rather than no route.
    for (const kit::RoutePath* path : {static_cast<const kit::RoutePath*>(nullptr), &empty}) {
        const auto route = MANaviRoute::naviRouteForPath(path, 0);
        EXPECT_TRUE(route->routePolylines().isEmpty());
        EXPECT_TRUE(route->naviAnnotations().isEmpty());
        LogCapture log;
        // An empty overlay list frames the zero rect and logs exactly one warning.
        EXPECT_EQ(CommonUtility::mapRectForOverlays(route->routePolylines()),
                  kit::mapRectMake(0, 0, 0, 0));
        EXPECT_EQ(log.lines(), QStringList{"mapRectForOverlays: 无效的参数."});
    }
}

TEST(CommonUtility, MapRectForOverlaysUnitesTheirBounds) {
    const kit::Coordinate a = kOrigin, b = northOf(a, 100);
    // c lies south and east of a, so it sets the largest x and y.
    const kit::Coordinate c{kOrigin.latitude - 0.01, kOrigin.longitude + 0.02};
    const kit::RoutePath path = pathOf({text({a, b}), text({b, c})});
    const auto route = MANaviRoute::naviRouteForPath(&path, 0);
    const kit::MapRect rect = CommonUtility::mapRectForOverlays(route->routePolylines());
    const kit::MapPoint pa = kit::mapPointForCoordinate(a), pb = kit::mapPointForCoordinate(b),
                        pc = kit::mapPointForCoordinate(c);
    // Map y grows southward, so the northern point b gives minY and the southern point c gives
    // maxY.
    EXPECT_DOUBLE_EQ(rect.minX(), pa.x);
    EXPECT_NEAR(rect.maxX(), pc.x, 1e-6);
    EXPECT_NEAR(rect.minY(), pb.y, 1e-6);
    EXPECT_NEAR(rect.maxY(), pc.y, 1e-6);

    const kit::MapRect one = kit::mapRectMake(1, 2, 3, 4);
    EXPECT_EQ(CommonUtility::mapRectUnion(&one, 1), one);
    LogCapture log;
    // A null array and a zero count each give the zero rect and one warning, two lines in all.
    EXPECT_EQ(CommonUtility::mapRectUnion(nullptr, 3), kit::mapRectMake(0, 0, 0, 0));
    EXPECT_EQ(CommonUtility::mapRectUnion(&one, 0), kit::mapRectMake(0, 0, 0, 0));
    EXPECT_EQ(log.lines(), QStringList(2, "mapRectUnion: 无效的参数."));
}

TEST(CommonUtility, PathPolylinesConnectTheGapsTheMapShows) {
    const kit::Coordinate a = kOrigin, b = northOf(a, 100), c = northOf(b, 1);
    const kit::RoutePath path =
        pathOf({text({a, b}), text({c, northOf(c, 50)}), text({northOf(c, 50), northOf(c, 80)})});
    // Neither the 1-metre gap nor the touching pair gets a connector.
    EXPECT_EQ(kinds(CommonUtility::polylinesForPath(&path)), "SSS");
    EXPECT_TRUE(CommonUtility::polylinesForPath(nullptr).isEmpty());
}

TEST(CommonUtility, MinimalRects) {
    const kit::MapPoint points[] = {{5, 9}, {1, 20}, {3, 2}};
    // x runs from 1 to 5 and y from 2 to 20, giving origin (1,2) and size 4 by 18.
    EXPECT_EQ(CommonUtility::minMapRectForMapPoints(points, 3), kit::mapRectMake(1, 2, 4, 18));
    LogCapture log;
    // A single point gives the zero rect and a warning, as does an empty annotation list, so two
    // lines are logged.
    EXPECT_EQ(CommonUtility::minMapRectForMapPoints(points, 1), kit::mapRectMake(0, 0, 0, 0));
    EXPECT_EQ(CommonUtility::minMapRectForAnnotations({}), kit::mapRectMake(0, 0, 0, 0));
    EXPECT_EQ(log.lines().size(), 2);
}

TEST(MANaviRoute, AddsItselfToAMapInOrderAndTogglesItsMarkers) {
    const kit::Coordinate a = kOrigin, b = northOf(a, 100), c = northOf(b, 30), d = northOf(c, 100);
    const kit::RoutePath path = pathOf({text({a, b}), text({c, d})});
    const auto route = MANaviRoute::naviRouteForPath(&path, 0);
    kit::MapView map;
    map.resize(375, 518);
    route->addToMapView(&map);
    EXPECT_EQ(route->mapView(), &map);
    // The map gets the overlays in exactly the route's order, plus the one marker for the second
    // step.
    EXPECT_EQ(map.overlays(), route->routePolylines());
    ASSERT_EQ(map.annotations().size(), 1);
    EXPECT_EQ(map.annotations()[0], route->naviAnnotations()[0]);

    // Hiding markers takes them off the map and showing them puts them back, while the overlays
    // stay.
    route->setNaviAnnotationVisibility(false);
    EXPECT_TRUE(map.annotations().isEmpty());
    route->setNaviAnnotationVisibility(true);
    EXPECT_EQ(map.annotations().size(), 1);
    route->removeFromMapView();
    EXPECT_TRUE(map.overlays().isEmpty());
    EXPECT_TRUE(map.annotations().isEmpty());
    EXPECT_EQ(route->mapView(), nullptr);

    // The route holds the map weakly: a map that goes first leaves nothing dangling.
    auto* gone = new kit::MapView;
    route->addToMapView(gone);
    delete gone;
    // Deleting the map clears the route's pointer, and removeFromMapView is then called with no
    // map attached.
    EXPECT_EQ(route->mapView(), nullptr);
    route->removeFromMapView();
}

namespace {

// A walking leg is added only when walk texts are given, and a bus line only when busText is not
// null.
kit::RouteSegment segmentOf(std::initializer_list<QString> walkTexts, kit::Coordinate destination,
                            const QString& busText, const QString& busName = "1路") {
    kit::RouteSegment segment;
    if (walkTexts.size() > 0) {
        kit::RouteWalking walking;
        walking.steps = pathOf(walkTexts).steps;
        walking.destination = destination;
        segment.walking = walking;
    }
    if (!busText.isNull())
        segment.buslines.append({busText, busName});
    return segment;
}

// Each marker is formatted as "type:title", so the marker kind and its text are checked together.
QStringList titles(const MANaviRoute& route) {
    QStringList out;
    for (const auto& annotation : route.naviAnnotations())
        out << QStringLiteral("%1:%2").arg(annotation->type()).arg(annotation->title());
    return out;
}

} // namespace

TEST(MANaviRoute, WalkingMarksEveryStep) {
    const kit::Coordinate a = kOrigin, b = northOf(a, 50), c = northOf(b, 20);
    kit::RouteWalking walking;
    walking.steps = pathOf({text({a, b}), text({c, northOf(c, 50)})}).steps;
    const auto route = MANaviRoute::naviRouteForWalking(&walking);
    ASSERT_NE(route, nullptr);
    // A walking route marks every step, the first included, all with type 1, and joins the
    // 20-metre gap with a connector.
    EXPECT_EQ(kinds(*route), "SSC");
    EXPECT_EQ(titles(*route), (QStringList{"1:step 0", "1:step 1"}));
    // Unlike naviRouteForPath, a missing leg or one with no steps gives no route at all.
    EXPECT_EQ(MANaviRoute::naviRouteForWalking(nullptr), nullptr);
    const kit::RouteWalking noSteps;
    EXPECT_EQ(MANaviRoute::naviRouteForWalking(&noSteps), nullptr);
}

TEST(MANaviRoute, SegmentsAndTransitPlans) {
    const kit::Coordinate a = kOrigin, b = northOf(a, 50), stop = northOf(b, 30),
                          busEnd = northOf(stop, 1000), next = northOf(busEnd, 3);
    // Walk to near the stop, ride, then a second segment starting 3 metres on: no connector.
    const kit::RouteSegment first = segmentOf({text({a, b})}, b, text({stop, busEnd}));
    const kit::RouteSegment second =
        segmentOf({text({next, northOf(next, 40)})}, northOf(next, 40), QString());
    const auto segment = MANaviRoute::naviRouteForSegment(&first, 0);
    // The walk step and the bus line are drawn first, then the 30-metre connector from the walk's
    // end to the stop.
    EXPECT_EQ(kinds(*segment), "SSC");
    // The bus line's marker has type 2 and carries the line's name.
    EXPECT_EQ(titles(*segment), (QStringList{"1:step 0", "2:1路"}));
    EXPECT_EQ(std::dynamic_pointer_cast<MANaviPolyline>(segment->routePolylines()[1])->type(), 2);
    EXPECT_EQ(MANaviRoute::naviRouteForSegment(nullptr, 0), nullptr);

    kit::RouteTransit transit;
    transit.segments = {first, second};
    const auto route = MANaviRoute::naviRouteForTransit(&transit);
    // The 3-metre gap from the bus end to the second segment gets no connector.
    EXPECT_EQ(kinds(*route), "SSCS");
    transit.segments[1] = segmentOf({text({northOf(busEnd, 20), northOf(busEnd, 60)})},
                                    northOf(busEnd, 60), QString());
    // Moving the second segment 20 metres past the bus end adds a connector at the end.
    EXPECT_EQ(kinds(*MANaviRoute::naviRouteForTransit(&transit)), "SSCSC");
    // A null transit plan gives an empty route rather than none.
    EXPECT_TRUE(MANaviRoute::naviRouteForTransit(nullptr)->routePolylines().isEmpty());

    // The plain builders connect the same gaps.
    EXPECT_EQ(kinds(CommonUtility::polylinesForTransit(&transit)), "SSCSC");
    transit.segments[1] = second;
    EXPECT_EQ(kinds(CommonUtility::polylinesForTransit(&transit)), "SSCS");
    EXPECT_EQ(kinds(CommonUtility::polylinesForSegment(&first)), "SSC");
    EXPECT_TRUE(CommonUtility::polylinesForSegment(nullptr).isEmpty());
}
