/*
 * Forwards position and bounds to the wrapped connector line, giving a default coordinate and a
 * null rectangle when none is held.
 */
#include "discovery/map/LineDashPolyline.h"

LineDashPolyline::LineDashPolyline(std::shared_ptr<kit::MapPolyline> polyline)
    : m_polyline(std::move(polyline)) {}

kit::Coordinate LineDashPolyline::coordinate() const {
    return m_polyline ? m_polyline->coordinate() : kit::Coordinate{};
}

kit::MapRect LineDashPolyline::boundingMapRect() const {
    return m_polyline ? m_polyline->boundingMapRect() : kit::MapRect::null();
}
