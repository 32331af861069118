#pragma once

#include "kit/map/MapPointAnnotation.h"

// The kind of travel a route line or step stands for.
enum MANaviAnnotationType : int {
    MANaviAnnotationTypeDrive = 0,
    MANaviAnnotationTypeWalking = 1,
    MANaviAnnotationTypeBus = 2,
};

// A step's marker on the map, titled with the step's instruction.
class MANaviAnnotation : public kit::MapPointAnnotation {
public:
    int type() const { return m_type; }
    void setType(int type) { m_type = type; }

private:
    int m_type = MANaviAnnotationTypeDrive;
};
