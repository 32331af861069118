#pragma once

#include "kit/map/MapPolyline.h"

#include <memory>

// The connector over a gap between the end of one line and the start of the next.
class LineDashPolyline : public kit::MapOverlay {
public:
    explicit LineDashPolyline(std::shared_ptr<kit::MapPolyline> polyline);

    const std::shared_ptr<kit::MapPolyline>& polyline() const { return m_polyline; }

    kit::Coordinate coordinate() const override;
    kit::MapRect boundingMapRect() const override;

private:
    std::shared_ptr<kit::MapPolyline> m_polyline;
};
