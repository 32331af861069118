/*
 * Builds the drawable form of a route from search results and puts it on or takes it off a map.
 * The constructors and naviRouteFor factories turn path steps, walking parts, transit segments or
 * ready lists into typed step lines, dashed connectors and step markers, with line parsing and
 * connector rules taken from CommonUtility. addToMapView records the map it draws on, and
 * removeFromMapView and setNaviAnnotationVisibility act on that recorded map, so they only change
 * the flag or do nothing before the route is added. The visibility flag decides whether markers
 * are added and removed together with the lines.
 */
#include "discovery/map/MANaviRoute.h"

#include "discovery/map/CommonUtility.h"

namespace {
const QColor kSystemBlue(0, 122, 255);
}

// Both line colours start as the same blue; the setters change them independently.
MANaviRoute::MANaviRoute()
    : m_routeColor(kSystemBlue)
    , m_walkingColor(kSystemBlue) {}

// The lists are taken as given, with no connectors added and no check of their contents.
MANaviRoute::MANaviRoute(QList<std::shared_ptr<kit::MapOverlay>> polylines,
                         QList<std::shared_ptr<MANaviAnnotation>> annotations)
    : MANaviRoute() {
    m_routePolylines = std::move(polylines);
    m_naviAnnotations = std::move(annotations);
}

// Path steps are built with firstStepMarked false, so the first step gets a line but no marker;
// every line carries the given type.
MANaviRoute::MANaviRoute(const kit::RoutePath* path, int type)
    : MANaviRoute() {
    if (path)
        appendSteps(path->steps, type, false);
}

void MANaviRoute::appendSteps(const QList<kit::RouteStep>& steps, int type, bool firstStepMarked) {
    // Connectors start from the last line actually drawn, so a step whose text gave no line
    // neither breaks the route nor invents a point to start from.
    std::shared_ptr<kit::MapPolyline> last;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const kit::RouteStep& step = steps[i];
        std::shared_ptr<kit::MapPolyline> polyline = polylineForStep(&step);
        if (!polyline)
            continue;
        auto line = std::make_shared<MANaviPolyline>(polyline);
        line->setType(type);
        m_routePolylines.append(std::move(line));
        // The marker rule goes by step index, not by lines drawn: when the first step yields no
        // line, the next drawn step still gets a marker.
        if (i > 0 || firstStepMarked) {
            auto annotation = std::make_shared<MANaviAnnotation>();
            kit::Coordinate first;
            CommonUtility::firstCoordinate(polyline.get(), &first);
            annotation->setCoordinate(first);
            annotation->setType(type);
            annotation->setTitle(step.instruction);
            m_naviAnnotations.append(std::move(annotation));
        }
        // If earlier steps were dropped, last may still be null at i = 1; lastCoordinate then
        // fails and no connector is added.
        if (i > 0)
            replenishPolylinesForPathWith(polyline, last, m_routePolylines);
        last = std::move(polyline);
    }
}

MANaviRoute::MANaviRoute(const kit::RouteTransit* transit)
    : MANaviRoute() {
    if (!transit)
        return;
    for (qsizetype i = 0; i < transit->segments.size(); ++i) {
        // Each segment's lines and markers are appended to this route's lists, then the connector
        // from the previous segment is added after them.
        if (auto part = naviRouteForSegment(&transit->segments[i], i)) {
            m_routePolylines.append(part->m_routePolylines);
            m_naviAnnotations.append(part->m_naviAnnotations);
        }
        if (i > 0)
            replenishPolylinesForTransit(&transit->segments[i - 1], &transit->segments[i],
                                         m_routePolylines);
    }
}

std::shared_ptr<MANaviRoute> MANaviRoute::naviRouteForTransit(const kit::RouteTransit* transit) {
    return std::make_shared<MANaviRoute>(transit);
}

std::shared_ptr<MANaviRoute> MANaviRoute::naviRouteForWalking(const kit::RouteWalking* walking) {
    // A walking part without steps gives no route at all, which the segment builder reads as
    // nothing walked.
    if (!walking || walking->steps.isEmpty())
        return nullptr;
    auto route = std::make_shared<MANaviRoute>();
    route->appendSteps(walking->steps, MANaviAnnotationTypeWalking, true);
    return route;
}

std::shared_ptr<MANaviRoute> MANaviRoute::naviRouteForSegment(const kit::RouteSegment* segment,
                                                              qsizetype) {
    if (!segment)
        return nullptr;
    auto route = std::make_shared<MANaviRoute>();
    // The walking part's lists are shared into the segment's route, so its lines come before the
    // bus line.
    if (auto walking = naviRouteForWalking(segment->walking ? &*segment->walking : nullptr)) {
        route->m_routePolylines = walking->m_routePolylines;
        route->m_naviAnnotations = walking->m_naviAnnotations;
    }
    // Only lines actually drawn count as walked; a walking part whose steps all failed to parse
    // gets no connector to the bus line.
    const bool walked = !route->m_routePolylines.isEmpty();
    const kit::RouteBusLine* busLine =
        segment->buslines.isEmpty() ? nullptr : &segment->buslines.first();
    // A null busLine gives no polyline, so busLine is non-null wherever it is used inside this
    // block.
    if (std::shared_ptr<kit::MapPolyline> bus = polylineForBusLine(busLine)) {
        auto line = std::make_shared<MANaviPolyline>(bus);
        line->setType(MANaviAnnotationTypeBus);
        route->m_routePolylines.append(std::move(line));
        auto annotation = std::make_shared<MANaviAnnotation>();
        kit::Coordinate first;
        CommonUtility::firstCoordinate(bus.get(), &first);
        annotation->setCoordinate(first);
        annotation->setType(MANaviAnnotationTypeBus);
        annotation->setTitle(busLine->name);
        route->m_naviAnnotations.append(std::move(annotation));
        if (walked)
            replenishPolylinesForSegment(bus, segment, route->m_routePolylines);
    }
    return route;
}

std::shared_ptr<kit::MapPolyline>
MANaviRoute::polylineForBusLine(const kit::RouteBusLine* busLine) {
    return CommonUtility::polylineForBusLine(busLine);
}

void MANaviRoute::replenishPolylinesForWalkingWith(
    const std::shared_ptr<kit::MapPolyline>& stepPolyline,
    const std::shared_ptr<kit::MapPolyline>& lastPolyline,
    QList<std::shared_ptr<kit::MapOverlay>>& polylines, const kit::RouteWalking*) {
    replenishPolylinesForPathWith(stepPolyline, lastPolyline, polylines);
}

void MANaviRoute::replenishPolylinesForSegment(
    const std::shared_ptr<kit::MapPolyline>& busLinePolyline, const kit::RouteSegment* segment,
    QList<std::shared_ptr<kit::MapOverlay>>& polylines) {
    CommonUtility::replenishPolylinesForSegment(busLinePolyline, segment, polylines);
}

void MANaviRoute::replenishPolylinesForTransit(const kit::RouteSegment* lastSegment,
                                               const kit::RouteSegment* currentSegment,
                                               QList<std::shared_ptr<kit::MapOverlay>>& polylines) {
    CommonUtility::replenishPolylinesForTransit(lastSegment, currentSegment, polylines);
}

std::shared_ptr<MANaviRoute> MANaviRoute::naviRouteForPath(const kit::RoutePath* path, int type) {
    return std::make_shared<MANaviRoute>(path, type);
}

std::shared_ptr<MANaviRoute>
MANaviRoute::naviRouteForPolylines(QList<std::shared_ptr<kit::MapOverlay>> polylines,
                                   QList<std::shared_ptr<MANaviAnnotation>> annotations) {
    return std::make_shared<MANaviRoute>(std::move(polylines), std::move(annotations));
}

std::shared_ptr<kit::MapPolyline> MANaviRoute::polylineForStep(const kit::RouteStep* step) {
    return CommonUtility::polylineForStep(step);
}

std::shared_ptr<LineDashPolyline> MANaviRoute::replenishPolylineWithStart(kit::Coordinate start,
                                                                          kit::Coordinate end) {
    return CommonUtility::connectorBetween(start, end);
}

void MANaviRoute::replenishPolylinesForPathWith(
    const std::shared_ptr<kit::MapPolyline>& stepPolyline,
    const std::shared_ptr<kit::MapPolyline>& lastPolyline,
    QList<std::shared_ptr<kit::MapOverlay>>& polylines) {
    CommonUtility::replenishPolylinesForPathWith(stepPolyline, lastPolyline, polylines);
}

// Converts the marker list to the base annotation type that the map's add and remove calls take.
QList<std::shared_ptr<kit::MapAnnotation>> MANaviRoute::annotationsForMap() const {
    return {m_naviAnnotations.cbegin(), m_naviAnnotations.cend()};
}

void MANaviRoute::addToMapView(kit::MapView* mapView) {
    // The map is recorded even when null, so a later removeFromMapView does nothing; being a
    // QPointer, it also becomes null if the map is destroyed.
    m_mapView = mapView;
    if (!mapView)
        return;
    if (!m_routePolylines.isEmpty())
        mapView->addOverlays(m_routePolylines);
    // Markers go on only while visible; setNaviAnnotationVisibility keeps later add and remove
    // calls matched with this.
    if (m_anntationVisible && !m_naviAnnotations.isEmpty())
        mapView->addAnnotations(annotationsForMap());
}

void MANaviRoute::removeFromMapView() {
    if (!m_mapView)
        return;
    if (!m_routePolylines.isEmpty())
        m_mapView->removeOverlays(m_routePolylines);
    // Markers are removed only when visible, mirroring what addToMapView and
    // setNaviAnnotationVisibility put on the map.
    if (m_anntationVisible && !m_naviAnnotations.isEmpty())
        m_mapView->removeAnnotations(annotationsForMap());
    m_mapView = nullptr;
}

void MANaviRoute::setNaviAnnotationVisibility(bool visible) {
    // An unchanged value returns early so markers are never added or removed twice.
    if (visible == m_anntationVisible)
        return;
    m_anntationVisible = visible;
    // Without a recorded map only the flag changes; the next addToMapView applies it.
    if (!m_mapView)
        return;
    if (visible)
        m_mapView->addAnnotations(annotationsForMap());
    else
        m_mapView->removeAnnotations(annotationsForMap());
}
