#pragma once

#include "discovery/map/LineDashPolyline.h"
#include "kit/map/MapAnnotation.h"
#include "kit/map/MapPolyline.h"
#include "kit/map/RouteSearch.h"

#include <QList>

#include <memory>
#include <vector>

// Reading the route service's coordinate texts and framing sets of overlays.
class CommonUtility {
public:
    // The gap between two lines that gets a connector must be longer than this.
    static constexpr double kConnectorMinimumMeters = 8.0;

    // Reads "lon,lat<token>lon,lat..." (token "," when none is given). A point whose two numbers
    // are not both readable coordinates is left out; an odd last number is dropped. A null text
    // gives nothing and leaves *coordinateCount as it was.
    static std::vector<kit::Coordinate> coordinatesForString(const QString& string,
                                                             qsizetype* coordinateCount,
                                                             const QString& parseToken = {});
    // None for a text without a single readable point.
    static std::shared_ptr<kit::MapPolyline> polylineForCoordinateString(const QString& string);
    static std::shared_ptr<kit::MapPolyline> polylineForStep(const kit::RouteStep* step);

    // A connector from start to end when they lie more than kConnectorMinimumMeters apart,
    // else none. Every connector of a route, on any of its builders, is made here.
    static std::shared_ptr<LineDashPolyline> connectorBetween(kit::Coordinate start,
                                                              kit::Coordinate end);

    // The step lines of a path, each followed (from the second on) by a connector over the gap
    // from the previous line.
    static QList<std::shared_ptr<kit::MapOverlay>> polylinesForPath(const kit::RoutePath* path);
    static void replenishPolylinesForPathWith(const std::shared_ptr<kit::MapPolyline>& stepPolyline,
                                              const std::shared_ptr<kit::MapPolyline>& lastPolyline,
                                              QList<std::shared_ptr<kit::MapOverlay>>& polylines);

    static std::shared_ptr<kit::MapPolyline> polylineForBusLine(const kit::RouteBusLine* busLine);
    // The same for a walking part, a segment (walking part, then its first bus line and the
    // connector from the walking destination to the bus line) and a whole transit plan.
    static QList<std::shared_ptr<kit::MapOverlay>>
    polylinesForWalking(const kit::RouteWalking* walking);
    static QList<std::shared_ptr<kit::MapOverlay>>
    polylinesForSegment(const kit::RouteSegment* segment);
    static QList<std::shared_ptr<kit::MapOverlay>>
    polylinesForTransit(const kit::RouteTransit* transit);
    static void
    replenishPolylinesForWalkingWiht(const std::shared_ptr<kit::MapPolyline>& stepPolyline,
                                     const std::shared_ptr<kit::MapPolyline>& lastPolyline,
                                     QList<std::shared_ptr<kit::MapOverlay>>& polylines,
                                     const kit::RouteWalking* walking);
    static void
    replenishPolylinesForSegment(const std::shared_ptr<kit::MapPolyline>& busLinePolyline,
                                 const kit::RouteSegment* segment,
                                 QList<std::shared_ptr<kit::MapOverlay>>& polylines);
    static void replenishPolylinesForTransit(const kit::RouteSegment* lastSegment,
                                             const kit::RouteSegment* currentSegment,
                                             QList<std::shared_ptr<kit::MapOverlay>>& polylines);

    // Where a transit segment ends (its first bus line's last point, else its walking
    // destination) and starts (its walking part's first point, else its first bus line's).
    static bool segmentEnd(const kit::RouteSegment& segment, kit::Coordinate* out);
    static bool segmentStart(const kit::RouteSegment& segment, kit::Coordinate* out);

    static kit::MapRect unionMapRect1(const kit::MapRect& mapRect1, const kit::MapRect& mapRect2);
    // Null (and a log line) when there is nothing to unite.
    static kit::MapRect mapRectUnion(const kit::MapRect* mapRects, qsizetype count);
    static kit::MapRect mapRectForOverlays(const QList<std::shared_ptr<kit::MapOverlay>>& overlays);
    static kit::MapRect minMapRectForMapPoints(const kit::MapPoint* mapPoints, qsizetype count);
    static kit::MapRect
    minMapRectForAnnotations(const QList<std::shared_ptr<kit::MapAnnotation>>& annotations);

    // The first and last point of a line, when it has one.
    static bool firstCoordinate(const kit::MapPolyline* polyline, kit::Coordinate* out);
    static bool lastCoordinate(const kit::MapPolyline* polyline, kit::Coordinate* out);
};
