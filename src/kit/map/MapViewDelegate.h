#pragma once

#include <memory>

namespace kit {

class MapView;
class MapAnnotation;
class MapAnnotationView;
class MapOverlay;
class MapOverlayRenderer;
class MapUserLocation;

// What a map asks of the screen that shows it. Every answer may be left to the map.
class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    // A view for the annotation (new, or dequeued from the map), or none for the map's own.
    virtual MapAnnotationView* viewForAnnotation(MapView*, const std::shared_ptr<MapAnnotation>&) {
        return nullptr;
    }
    // A renderer for the overlay, or none: the overlay is then not drawn.
    virtual std::shared_ptr<MapOverlayRenderer>
    rendererForOverlay(MapView*, const std::shared_ptr<MapOverlay>&) {
        return nullptr;
    }
    // updatingLocation is false when only the heading changed.
    virtual void didUpdateUserLocation(MapView*, const MapUserLocation&,
                                       bool /*updatingLocation*/) {}
};

} // namespace kit
