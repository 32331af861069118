#pragma once

#include "discovery/map/CommonUtility.h"
#include "discovery/map/LineDashPolyline.h"
#include "discovery/map/MANaviAnnotation.h"
#include "discovery/map/MANaviPolyline.h"
#include "kit/map/MapView.h"
#include "kit/map/RouteSearch.h"

#include <QColor>
#include <QList>
#include <QPointer>

#include <memory>

// What the map draws of one route: a line per step, connectors over the gaps between steps and
// a marker per step with its instruction. Built once; the lists do not change afterwards.
class MANaviRoute {
public:
    MANaviRoute();
    MANaviRoute(QList<std::shared_ptr<kit::MapOverlay>> polylines,
                QList<std::shared_ptr<MANaviAnnotation>> annotations);
    // A null path or a path without steps gives an empty route.
    MANaviRoute(const kit::RoutePath* path, int type);
    // A null plan or a plan without segments gives an empty route.
    explicit MANaviRoute(const kit::RouteTransit* transit);

    static std::shared_ptr<MANaviRoute> naviRouteForPath(const kit::RoutePath* path, int type);
    static std::shared_ptr<MANaviRoute> naviRouteForTransit(const kit::RouteTransit* transit);
    // None for no walking part or one without steps. Every step gets its marker.
    static std::shared_ptr<MANaviRoute> naviRouteForWalking(const kit::RouteWalking* walking);
    // None for no segment: its walking part, then its first bus line with a marker titled with
    // the line's name, then the connector from the walking destination to the bus line.
    static std::shared_ptr<MANaviRoute> naviRouteForSegment(const kit::RouteSegment* segment,
                                                            qsizetype segmentIdx);
    static std::shared_ptr<MANaviRoute>
    naviRouteForPolylines(QList<std::shared_ptr<kit::MapOverlay>> polylines,
                          QList<std::shared_ptr<MANaviAnnotation>> annotations);
    static std::shared_ptr<kit::MapPolyline> polylineForStep(const kit::RouteStep* step);
    static std::shared_ptr<kit::MapPolyline> polylineForBusLine(const kit::RouteBusLine* busLine);
    // The connectors come from CommonUtility, so that every route follows one rule: a connector
    // from start to end when they lie more than kConnectorMinimumMeters apart, else none.
    static std::shared_ptr<LineDashPolyline> replenishPolylineWithStart(kit::Coordinate start,
                                                                        kit::Coordinate end);
    // Appends the connector from the end of lastPolyline to the start of stepPolyline, if any.
    static void replenishPolylinesForPathWith(const std::shared_ptr<kit::MapPolyline>& stepPolyline,
                                              const std::shared_ptr<kit::MapPolyline>& lastPolyline,
                                              QList<std::shared_ptr<kit::MapOverlay>>& polylines);

    static void
    replenishPolylinesForWalkingWith(const std::shared_ptr<kit::MapPolyline>& stepPolyline,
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

    const QList<std::shared_ptr<kit::MapOverlay>>& routePolylines() const {
        return m_routePolylines;
    }
    const QList<std::shared_ptr<MANaviAnnotation>>& naviAnnotations() const {
        return m_naviAnnotations;
    }
    QColor routeColor() const { return m_routeColor; }
    void setRouteColor(const QColor& color) { m_routeColor = color; }
    QColor walkingColor() const { return m_walkingColor; }
    void setWalkingColor(const QColor& color) { m_walkingColor = color; }
    bool anntationVisible() const { return m_anntationVisible; }
    kit::MapView* mapView() const { return m_mapView; }

    void addToMapView(kit::MapView* mapView);
    void removeFromMapView();
    void setNaviAnnotationVisibility(bool visible);

private:
    QList<std::shared_ptr<kit::MapAnnotation>> annotationsForMap() const;
    // The step lines and markers of a path or walking part; firstStepMarked gives the first
    // step a marker too.
    void appendSteps(const QList<kit::RouteStep>& steps, int type, bool firstStepMarked);

    QList<std::shared_ptr<kit::MapOverlay>> m_routePolylines;
    QList<std::shared_ptr<MANaviAnnotation>> m_naviAnnotations;
    QColor m_routeColor;
    QColor m_walkingColor;
    bool m_anntationVisible = true;
    QPointer<kit::MapView> m_mapView;
};
