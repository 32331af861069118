/*
 * Builds a map route from a route path: a line for each step that yields one, a marker with the
 * step's instruction at the start of steps after the first, and a dashed connector wherever
 * consecutive drawn lines do not meet. The route adds its lines and markers to one map view as a
 * group and remembers that view until removeFromMapView, so both calls act on the same set.
 * Markers can be shown or hidden while the route is on the map.
 */
#include "discovery/MANaviRoute.h"

#include "discovery/CommonUtility.h"

namespace {
// Default colour for both the route and walking lines.
const QColor kSystemBlue(0, 122, 255);
}

MANaviRoute::MANaviRoute()
    : m_routeColor(kSystemBlue)
    , m_walkingColor(kSystemBlue) {}

MANaviRoute::MANaviRoute(QList<std::shared_ptr<kit::MapOverlay>> polylines,
                         QList<std::shared_ptr<MANaviAnnotation>> annotations)
    : MANaviRoute() {
    m_routePolylines = std::move(polylines);
    m_naviAnnotations = std::move(annotations);
}

MANaviRoute::MANaviRoute(const kit::RoutePath* path, int type)
    : MANaviRoute() {
    // A null path leaves an empty route.
    if (!path)
        return;
    // Connectors start from the last line actually drawn, so a step whose text gave no line
    // neither breaks the route nor invents a point to start from.
    std::shared_ptr<kit::MapPolyline> last;
    for (qsizetype i = 0; i < path->steps.size(); ++i) {
        const kit::RouteStep& step = path->steps[i];
        std::shared_ptr<kit::MapPolyline> polyline = polylineForStep(&step);
        if (!polyline)
            continue;
        auto line = std::make_shared<MANaviPolyline>(polyline);
        line->setType(type);
        m_routePolylines.append(std::move(line));
        // The test is on the step index, not on lines drawn, so if step 0 yields no line, step 1
        // still gets a marker and a connector is tried with no previous line.
        if (i > 0) {
            auto annotation = std::make_shared<MANaviAnnotation>();
            kit::Coordinate first;
            CommonUtility::firstCoordinate(polyline.get(), &first);
            annotation->setCoordinate(first);
            annotation->setType(type);
            annotation->setTitle(step.instruction);
            m_naviAnnotations.append(std::move(annotation));
            // The connector is appended after the step's own line, joining the end of the last
            // drawn line to this line's start.
            replenishPolylinesForPathWith(polyline, last, m_routePolylines);
        }
        last = std::move(polyline);
    }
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
    const double meters = kit::metersBetweenMapPoints(kit::mapPointForCoordinate(start),
                                                      kit::mapPointForCoordinate(end));
    // Gaps no longer than kConnectorMinimumMeters get no connector; the negated comparison also
    // turns away a distance that is not a number.
    if (!(meters > kConnectorMinimumMeters))
        return nullptr;
    const kit::Coordinate ends[] = {start, end};
    return std::make_shared<LineDashPolyline>(std::make_shared<kit::MapPolyline>(ends, 2));
}

void MANaviRoute::replenishPolylinesForPathWith(
    const std::shared_ptr<kit::MapPolyline>& stepPolyline,
    const std::shared_ptr<kit::MapPolyline>& lastPolyline,
    QList<std::shared_ptr<kit::MapOverlay>>& polylines) {
    kit::Coordinate start;
    kit::Coordinate end;
    // Gives up when either end cannot be read or both ends are the same point, so touching lines
    // get no connector.
    if (!CommonUtility::lastCoordinate(lastPolyline.get(), &start) ||
        !CommonUtility::firstCoordinate(stepPolyline.get(), &end) || start == end)
        return;
    if (std::shared_ptr<LineDashPolyline> connector = replenishPolylineWithStart(start, end))
        polylines.append(std::move(connector));
}

QList<std::shared_ptr<kit::MapAnnotation>> MANaviRoute::annotationsForMap() const {
    // The markers as the map's general annotation type.
    return {m_naviAnnotations.cbegin(), m_naviAnnotations.cend()};
}

void MANaviRoute::addToMapView(kit::MapView* mapView) {
    // The view is remembered even when null, so a later removeFromMapView acts only on a view the
    // route was added to.
    m_mapView = mapView;
    if (!mapView)
        return;
    if (!m_routePolylines.isEmpty())
        mapView->addOverlays(m_routePolylines);
    // Markers are added only while visible; removeFromMapView checks the same flag, so it removes
    // exactly what is on the map.
    if (m_anntationVisible && !m_naviAnnotations.isEmpty())
        mapView->addAnnotations(annotationsForMap());
}

void MANaviRoute::removeFromMapView() {
    if (!m_mapView)
        return;
    if (!m_routePolylines.isEmpty())
        m_mapView->removeOverlays(m_routePolylines);
    if (m_anntationVisible && !m_naviAnnotations.isEmpty())
        m_mapView->removeAnnotations(annotationsForMap());
    m_mapView = nullptr;
}

void MANaviRoute::setNaviAnnotationVisibility(bool visible) {
    // An unchanged value returns early so markers are never added or removed twice; off the map
    // only the flag changes, for the next addToMapView.
    if (visible == m_anntationVisible)
        return;
    m_anntationVisible = visible;
    if (!m_mapView)
        return;
    if (visible)
        m_mapView->addAnnotations(annotationsForMap());
    else
        m_mapView->removeAnnotations(annotationsForMap());
}
