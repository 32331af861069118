/*
 * Forwards a step line's position and bounds, with a default coordinate and null rectangle when
 * the line is missing; the travel kind is kept alongside.
 */
#include "discovery/map/MANaviPolyline.h"

MANaviPolyline::MANaviPolyline(std::shared_ptr<kit::MapPolyline> polyline)
    : m_polyline(std::move(polyline)) {}

kit::Coordinate MANaviPolyline::coordinate() const {
    return m_polyline ? m_polyline->coordinate() : kit::Coordinate{};
}

kit::MapRect MANaviPolyline::boundingMapRect() const {
    return m_polyline ? m_polyline->boundingMapRect() : kit::MapRect::null();
}
