#pragma once

#include "kit/map/MapPolyline.h"

#include <memory>

// A step's line, tagged with the kind of travel so the map can colour it.
class MANaviPolyline : public kit::MapOverlay {
public:
    explicit MANaviPolyline(std::shared_ptr<kit::MapPolyline> polyline);

    const std::shared_ptr<kit::MapPolyline>& polyline() const { return m_polyline; }
    int type() const { return m_type; }
    void setType(int type) { m_type = type; }

    kit::Coordinate coordinate() const override;
    kit::MapRect boundingMapRect() const override;

private:
    std::shared_ptr<kit::MapPolyline> m_polyline;
    int m_type = 0;
};
