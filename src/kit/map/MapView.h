#pragma once

#include "kit/map/MapAnnotation.h"
#include "kit/map/MapMath.h"
#include "kit/map/MapOverlay.h"
#include "kit/map/MapOverlayRenderer.h"
#include "kit/map/MapUserLocation.h"
#include "kit/map/MapViewDelegate.h"

#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QWidget>

#include <memory>
#include <unordered_map>

class QLabel;

namespace kit {

class MapAnnotationView;

// A map without tiles: a light grid stands in for the ground, and over it the overlays, the
// annotations, the user's position and a scale bar. It pans by dragging and zooms by the wheel.
// A finger that stays within the touch slop taps: on a pin it selects its annotation, elsewhere
// it deselects; past the slop it pans, wherever it came down, and selects nothing.
// Zoom level z shows the world 256 * 2^z pixels wide, as the vendor maps count it.
// Moves asked for "animated" land at once: only where the map ends up matters to its users.
class MapView : public QWidget {
    Q_OBJECT
public:
    enum class UserTrackingMode { None = 0, Follow = 1, FollowWithHeading = 2 };
    static constexpr double kMinZoomLevel = 3;
    static constexpr double kMaxZoomLevel = 20;

    explicit MapView(QWidget* parent = nullptr);
    ~MapView() override;

    MapViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(MapViewDelegate* delegate) { m_delegate = delegate; }

    // The user's position. The map has no receiver of its own: the app feeds it the fixes of
    // its location service (and tests feed it directly).
    bool showsUserLocation() const { return m_showsUserLocation; }
    void setShowsUserLocation(bool shows);
    const MapUserLocation& userLocation() const { return *m_userLocation; }
    std::shared_ptr<MapUserLocation> userLocationAnnotation() const { return m_userLocation; }
    bool isUserLocationVisible() const;
    void updateUserLocation(Coordinate coordinate);
    void updateUserHeading(double degrees);
    UserTrackingMode userTrackingMode() const { return m_trackingMode; }
    void setUserTrackingMode(UserTrackingMode mode, bool animated);

    double zoomLevel() const { return m_zoomLevel; }
    void setZoomLevel(double level, bool animated = false);
    bool isZoomEnabled() const { return m_zoomEnabled; }
    void setZoomEnabled(bool enabled) { m_zoomEnabled = enabled; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool showsScale() const { return m_showsScale; }
    void setShowsScale(bool shows);
    // Kept for when a traffic layer exists; the tile-less map has none to draw.
    bool showsTraffic() const { return m_showsTraffic; }
    void setShowsTraffic(bool shows) { m_showsTraffic = shows; }

    Coordinate centerCoordinate() const { return coordinateForMapPoint(m_center); }
    void setCenterCoordinate(Coordinate coordinate, bool animated);
    MapRect visibleMapRect() const;
    void setVisibleMapRect(const MapRect& rect, bool animated);
    // Shows rect as large as fits while keeping the padding (in pixels) free on each side.
    // A null rectangle leaves the map as it is.
    void setVisibleMapRect(const MapRect& rect, const QMarginsF& edgePadding, bool animated);
    // Map points per pixel at the current zoom level.
    double mapPointsPerPixel() const;
    QPointF pointForMapPoint(MapPoint point) const;
    MapPoint mapPointForPoint(const QPointF& point) const;
    QPointF pointForCoordinate(Coordinate coordinate) const;

    QList<std::shared_ptr<MapAnnotation>> annotations() const;
    void addAnnotation(const std::shared_ptr<MapAnnotation>& annotation);
    void addAnnotations(const QList<std::shared_ptr<MapAnnotation>>& annotations);
    void removeAnnotation(const std::shared_ptr<MapAnnotation>& annotation);
    void removeAnnotations(const QList<std::shared_ptr<MapAnnotation>>& annotations);
    // The view showing the annotation now; none while it is off screen.
    MapAnnotationView* viewForAnnotation(const MapAnnotation* annotation) const;
    MapAnnotationView* dequeueReusableAnnotationView(const QString& identifier);
    void selectAnnotation(const std::shared_ptr<MapAnnotation>& annotation, bool animated);
    void deselectAnnotation(const std::shared_ptr<MapAnnotation>& annotation, bool animated);
    std::shared_ptr<MapAnnotation> selectedAnnotation() const { return m_selected; }
    // The callout of the selected annotation (hidden when none shows).
    QLabel* calloutLabel() const { return m_callout; }

    QList<std::shared_ptr<MapOverlay>> overlays() const { return m_overlays; }
    void addOverlay(const std::shared_ptr<MapOverlay>& overlay);
    void addOverlays(const QList<std::shared_ptr<MapOverlay>>& overlays);
    void removeOverlay(const std::shared_ptr<MapOverlay>& overlay);
    void removeOverlays(const QList<std::shared_ptr<MapOverlay>>& overlays);
    std::shared_ptr<MapOverlayRenderer> rendererForOverlay(const MapOverlay* overlay) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void setCenterMapPoint(MapPoint point);
    void mapMoved();
    void layoutAnnotationViews();
    MapAnnotationView* makeView(const std::shared_ptr<MapAnnotation>& annotation);
    void recycle(MapAnnotationView* view);
    void placeCallout();
    // The annotation whose view shows at a point of the map, if any.
    std::shared_ptr<MapAnnotation> annotationAt(const QPoint& point) const;
    void paintScale(QPainter& painter);
    void paintGrid(QPainter& painter);

    MapViewDelegate* m_delegate = nullptr;
    MapPoint m_center;
    double m_zoomLevel = 10;
    bool m_zoomEnabled = true;
    bool m_scrollEnabled = true;
    bool m_showsScale = false;
    bool m_showsTraffic = false;
    bool m_showsUserLocation = false;
    UserTrackingMode m_trackingMode = UserTrackingMode::None;
    std::shared_ptr<MapUserLocation> m_userLocation;

    QList<std::shared_ptr<MapAnnotation>> m_annotations;
    std::unordered_map<const MapAnnotation*, MapAnnotationView*> m_views;
    QHash<QString, QList<MapAnnotationView*>> m_reusable;
    std::shared_ptr<MapAnnotation> m_selected;
    QLabel* m_callout = nullptr;

    QList<std::shared_ptr<MapOverlay>> m_overlays;
    std::unordered_map<const MapOverlay*, std::shared_ptr<MapOverlayRenderer>> m_renderers;

    QPointF m_pressPos;
    QPointF m_lastDragPos;
    bool m_pressed = false;
    bool m_dragged = false;
    // The annotation under the finger as it came down; selected only on a tap.
    std::shared_ptr<MapAnnotation> m_pressedAnnotation;
};

} // namespace kit
