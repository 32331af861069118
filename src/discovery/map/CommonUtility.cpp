/*
 * Turns the route service's coordinate texts into map lines and frames sets of overlays or points
 * in one map rectangle. Text is split into longitude/latitude pairs by coordinatesForString and
 * wrapped into a line by polylineForCoordinateString. The path, walking, segment and transit
 * builders collect those lines in drawing order. Each of them inserts a dashed connector from
 * connectorBetween wherever one line ends away from where the next begins. The rectangle helpers
 * unite bounding rectangles or take the extremes of points, logging a warning and returning a
 * rectangle of four zeros when given nothing usable; every function is static and shares no state.
 */
#include "discovery/map/CommonUtility.h"

#include <QtDebug>

#include <algorithm>
#include <cmath>

namespace {

// Callers still return a fallback value after this, so the warning is the only trace of the bad
// input.
void logInvalidArgument(const char* operation) {
    qWarning("%s: 无效的参数.", operation);
}

bool readNumber(QStringView piece, double* out) {
    bool ok = false;
    *out = piece.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

std::vector<kit::Coordinate> CommonUtility::coordinatesForString(const QString& string,
                                                                 qsizetype* coordinateCount,
                                                                 const QString& parseToken) {
    // A null text stops here before *coordinateCount is touched; an empty but non-null text goes
    // on, splits into one empty piece, gives zero pairs and sets the count to zero.
    if (string.isNull())
        return {};
    // With token ";" the text "116.1,39.9;116.2,40.0" becomes "116.1,39.9,116.2,40.0", one flat
    // list of four pieces read as two pairs.
    const QString token = parseToken.isEmpty() ? QStringLiteral(",") : parseToken;
    QString text = string;
    if (token != u",")
        text.replace(token, QStringLiteral(","));
    const QList<QStringView> pieces = QStringView(text).split(u',');
    // Integer division drops an unpaired last number: five pieces give two pairs and the fifth is
    // ignored.
    const qsizetype pairs = pieces.size() / 2;
    std::vector<kit::Coordinate> coordinates;
    coordinates.reserve(size_t(pairs));
    // Each pair is read longitude first, then latitude, from pieces 2i and 2i+1.
    for (qsizetype i = 0; i < pairs; ++i) {
        kit::Coordinate c;
        // A damaged pair is dropped rather than read as 0,0, which would pull a line across the
        // world to the Gulf of Guinea.
        if (readNumber(pieces[2 * i], &c.longitude) && readNumber(pieces[2 * i + 1], &c.latitude) &&
            c.isValid())
            coordinates.push_back(c);
    }
    // The count reports points kept, not pairs read, so it can be smaller than half the number of
    // pieces.
    if (coordinateCount)
        *coordinateCount = qsizetype(coordinates.size());
    return coordinates;
}

std::shared_ptr<kit::MapPolyline>
CommonUtility::polylineForCoordinateString(const QString& string) {
    if (string.isEmpty())
        return nullptr;
    qsizetype count = 0;
    // Points in step and bus line texts are separated by semicolons; the numbers within a point by
    // a comma.
    const std::vector<kit::Coordinate> coordinates =
        coordinatesForString(string, &count, QStringLiteral(";"));
    // A text whose pairs were all dropped gives no line rather than an empty one.
    if (count == 0)
        return nullptr;
    return std::make_shared<kit::MapPolyline>(coordinates.data(), count);
}

std::shared_ptr<kit::MapPolyline> CommonUtility::polylineForStep(const kit::RouteStep* step) {
    return step ? polylineForCoordinateString(step->polyline) : nullptr;
}

// Both helpers report success only when the line hands back exactly one point.
bool CommonUtility::firstCoordinate(const kit::MapPolyline* polyline, kit::Coordinate* out) {
    return polyline && polyline->getCoordinates(out, 0, 1) == 1;
}

bool CommonUtility::lastCoordinate(const kit::MapPolyline* polyline, kit::Coordinate* out) {
    return polyline && polyline->getCoordinates(out, polyline->pointCount() - 1, 1) == 1;
}

QList<std::shared_ptr<kit::MapOverlay>>
CommonUtility::polylinesForPath(const kit::RoutePath* path) {
    QList<std::shared_ptr<kit::MapOverlay>> polylines;
    if (!path)
        return polylines;
    // last holds the previous line actually drawn, so a step without a readable line is skipped
    // without breaking the chain of connectors.
    std::shared_ptr<kit::MapPolyline> last;
    for (const kit::RouteStep& step : path->steps) {
        std::shared_ptr<kit::MapPolyline> polyline = polylineForStep(&step);
        if (!polyline)
            continue;
        polylines.append(polyline);
        // The connector is appended after the current step's line, so it sits between that line
        // and the next in the list.
        if (last)
            replenishPolylinesForPathWith(polyline, last, polylines);
        last = std::move(polyline);
    }
    return polylines;
}

std::shared_ptr<LineDashPolyline> CommonUtility::connectorBetween(kit::Coordinate start,
                                                                  kit::Coordinate end) {
    const double meters = kit::metersBetweenMapPoints(kit::mapPointForCoordinate(start),
                                                      kit::mapPointForCoordinate(end));
    // Written as a negated comparison so that a NaN distance also gives no connector; points 5 m
    // apart give none, 12 m apart give one.
    if (!(meters > kConnectorMinimumMeters))
        return nullptr;
    const kit::Coordinate ends[] = {start, end};
    // The gap is drawn as a two-point line wrapped in LineDashPolyline, which tells it apart from
    // step lines by type.
    return std::make_shared<LineDashPolyline>(std::make_shared<kit::MapPolyline>(ends, 2));
}

void CommonUtility::replenishPolylinesForPathWith(
    const std::shared_ptr<kit::MapPolyline>& stepPolyline,
    const std::shared_ptr<kit::MapPolyline>& lastPolyline,
    QList<std::shared_ptr<kit::MapOverlay>>& polylines) {
    kit::Coordinate start;
    kit::Coordinate end;
    // Nothing is added when either line has no end point or when the two lines already meet at the
    // same coordinate.
    if (!lastCoordinate(lastPolyline.get(), &start) || !firstCoordinate(stepPolyline.get(), &end) ||
        start == end)
        return;
    if (std::shared_ptr<LineDashPolyline> connector = connectorBetween(start, end))
        polylines.append(std::move(connector));
}

std::shared_ptr<kit::MapPolyline>
CommonUtility::polylineForBusLine(const kit::RouteBusLine* busLine) {
    return busLine ? polylineForCoordinateString(busLine->polyline) : nullptr;
}

QList<std::shared_ptr<kit::MapOverlay>>
CommonUtility::polylinesForWalking(const kit::RouteWalking* walking) {
    if (!walking)
        return {};
    // The walking steps are copied into a temporary path so the path builder's skipping and
    // connector rules apply unchanged.
    kit::RoutePath path;
    path.steps = walking->steps;
    return polylinesForPath(&path);
}

void CommonUtility::replenishPolylinesForWalkingWiht(
    const std::shared_ptr<kit::MapPolyline>& stepPolyline,
    const std::shared_ptr<kit::MapPolyline>& lastPolyline,
    QList<std::shared_ptr<kit::MapOverlay>>& polylines, const kit::RouteWalking*) {
    // The walking argument is not used; this applies the path rule under another name.
    replenishPolylinesForPathWith(stepPolyline, lastPolyline, polylines);
}

QList<std::shared_ptr<kit::MapOverlay>>
CommonUtility::polylinesForSegment(const kit::RouteSegment* segment) {
    if (!segment)
        return {};
    QList<std::shared_ptr<kit::MapOverlay>> polylines =
        polylinesForWalking(segment->walking ? &*segment->walking : nullptr);
    // walked counts drawn lines, not the presence of a walking part, so a walking part whose steps
    // are all unreadable gets no connector to the bus line.
    const bool walked = !polylines.isEmpty();
    // Only the first bus line of a segment is drawn.
    std::shared_ptr<kit::MapPolyline> bus =
        segment->buslines.isEmpty() ? nullptr : polylineForBusLine(&segment->buslines.first());
    if (bus) {
        polylines.append(bus);
        if (walked)
            replenishPolylinesForSegment(bus, segment, polylines);
    }
    return polylines;
}

void CommonUtility::replenishPolylinesForSegment(
    const std::shared_ptr<kit::MapPolyline>& busLinePolyline, const kit::RouteSegment* segment,
    QList<std::shared_ptr<kit::MapOverlay>>& polylines) {
    kit::Coordinate start;
    kit::Coordinate end;
    if (!segment || !segment->walking || !firstCoordinate(busLinePolyline.get(), &end))
        return;
    // The connector starts at the walking part's stated destination, not at the last point of its
    // drawn lines.
    start = segment->walking->destination;
    if (start == end)
        return;
    if (std::shared_ptr<LineDashPolyline> connector = connectorBetween(start, end))
        polylines.append(std::move(connector));
}

QList<std::shared_ptr<kit::MapOverlay>>
CommonUtility::polylinesForTransit(const kit::RouteTransit* transit) {
    QList<std::shared_ptr<kit::MapOverlay>> polylines;
    if (!transit)
        return polylines;
    // Each segment's own lines go in first, then the connector from the previous segment's end to
    // this segment's start, so that connector follows the lines it leads into.
    for (qsizetype i = 0; i < transit->segments.size(); ++i) {
        polylines.append(polylinesForSegment(&transit->segments[i]));
        if (i > 0)
            replenishPolylinesForTransit(&transit->segments[i - 1], &transit->segments[i],
                                         polylines);
    }
    return polylines;
}

void CommonUtility::replenishPolylinesForTransit(
    const kit::RouteSegment* lastSegment, const kit::RouteSegment* currentSegment,
    QList<std::shared_ptr<kit::MapOverlay>>& polylines) {
    kit::Coordinate start;
    kit::Coordinate end;
    if (!lastSegment || !currentSegment || !segmentEnd(*lastSegment, &start) ||
        !segmentStart(*currentSegment, &end))
        return;
    if (std::shared_ptr<LineDashPolyline> connector = connectorBetween(start, end))
        polylines.append(std::move(connector));
}

bool CommonUtility::segmentEnd(const kit::RouteSegment& segment, kit::Coordinate* out) {
    // The bus line's last point is preferred; the walking destination is used only when the
    // walking part has steps, so an empty walking part reports no end.
    if (!segment.buslines.isEmpty() &&
        lastCoordinate(polylineForBusLine(&segment.buslines.first()).get(), out))
        return true;
    if (segment.walking && !segment.walking->steps.isEmpty()) {
        *out = segment.walking->destination;
        return true;
    }
    return false;
}

bool CommonUtility::segmentStart(const kit::RouteSegment& segment, kit::Coordinate* out) {
    if (segment.walking) {
        // The first step that gives a line: a damaged first step must not end the search.
        for (const kit::RouteStep& step : segment.walking->steps) {
            if (firstCoordinate(polylineForStep(&step).get(), out))
                return true;
        }
    }
    // With no walking step that yields a line, the first bus line's first point stands in.
    return !segment.buslines.isEmpty() &&
           firstCoordinate(polylineForBusLine(&segment.buslines.first()).get(), out);
}

kit::MapRect CommonUtility::unionMapRect1(const kit::MapRect& mapRect1,
                                          const kit::MapRect& mapRect2) {
    return mapRect1.united(mapRect2);
}

// Folds the rectangles left to right: three rectangles give (r0 united r1) united r2.
kit::MapRect CommonUtility::mapRectUnion(const kit::MapRect* mapRects, qsizetype count) {
    if (!mapRects || count <= 0) {
        logInvalidArgument("mapRectUnion");
        return kit::mapRectMake(0, 0, 0, 0);
    }
    kit::MapRect united = mapRects[0];
    for (qsizetype i = 1; i < count; ++i)
        united = unionMapRect1(united, mapRects[i]);
    return united;
}

kit::MapRect
CommonUtility::mapRectForOverlays(const QList<std::shared_ptr<kit::MapOverlay>>& overlays) {
    if (overlays.isEmpty()) {
        logInvalidArgument("mapRectForOverlays");
        return kit::mapRectMake(0, 0, 0, 0);
    }
    std::vector<kit::MapRect> rects;
    rects.reserve(size_t(overlays.size()));
    // A null overlay contributes a null rectangle instead of being skipped, keeping one entry per
    // overlay.
    for (const auto& overlay : overlays)
        rects.push_back(overlay ? overlay->boundingMapRect() : kit::MapRect::null());
    return mapRectUnion(rects.data(), qsizetype(rects.size()));
}

kit::MapRect CommonUtility::minMapRectForMapPoints(const kit::MapPoint* mapPoints,
                                                   qsizetype count) {
    // Fewer than two points is treated as invalid input and returns the zero rectangle.
    if (!mapPoints || count < 2) {
        logInvalidArgument("minMapRectForMapPoints");
        return kit::mapRectMake(0, 0, 0, 0);
    }
    double minX = mapPoints[0].x, maxX = minX, minY = mapPoints[0].y, maxY = minY;
    for (qsizetype i = 1; i < count; ++i) {
        minX = std::min(minX, mapPoints[i].x);
        maxX = std::max(maxX, mapPoints[i].x);
        minY = std::min(minY, mapPoints[i].y);
        maxY = std::max(maxY, mapPoints[i].y);
    }
    // Points (10,20) and (30,5) give origin (10,5), width 20 and height 15.
    return kit::mapRectMake(minX, minY, std::fabs(maxX - minX), std::fabs(maxY - minY));
}

kit::MapRect CommonUtility::minMapRectForAnnotations(
    const QList<std::shared_ptr<kit::MapAnnotation>>& annotations) {
    // This check counts null entries too; they are skipped below, and if fewer than two real
    // points remain the point helper logs and returns the zero rectangle.
    if (annotations.size() < 2) {
        logInvalidArgument("minMapRectForAnnotations");
        return kit::mapRectMake(0, 0, 0, 0);
    }
    std::vector<kit::MapPoint> points;
    points.reserve(size_t(annotations.size()));
    for (const auto& annotation : annotations) {
        if (annotation)
            points.push_back(kit::mapPointForCoordinate(annotation->coordinate()));
    }
    return minMapRectForMapPoints(points.data(), qsizetype(points.size()));
}
