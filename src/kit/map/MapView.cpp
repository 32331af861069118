/*
 * Implements the tile-less map widget: a center map point and a zoom level define the projection,
 * and each setter of center or zoom ends in mapMoved, which lays the annotation views out again
 * and repaints. Annotation views exist only for annotations inside the visible area plus a margin.
 * Views that leave it are pooled by reuse identifier or deleted, and new ones come from the
 * delegate through makeView. Overlays get their renderer from the delegate once, when added, and
 * paintEvent draws them over the grid. Press, move and release share press state to tell a tap,
 * which selects or deselects, from a drag, which pans.
 */
#include "kit/map/MapView.h"

#include "kit/drawing/View.h"
#include "kit/lists/TouchRouter.h"
#include "kit/map/MapAnnotationView.h"
#include "kit/map/MapPointAnnotation.h"
#include "kit/text/Label.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kit {

namespace {

// Annotation views are made a little beyond the edges, so a short pan shows them at once.
constexpr double kViewMarginPixels = 64;

// The map's own pictures for annotations the delegate leaves to it.
class DefaultAnnotationView : public MapAnnotationView {
public:
    // The user-location view is an 18-pixel dot centered on the position and never shows a
    // callout. The pin is 16 by 24 and is shifted up by half its height, so with the layout in
    // layoutAnnotationViews its bottom edge lands on the coordinate (its top at y - 24).
    DefaultAnnotationView(std::shared_ptr<MapAnnotation> annotation, bool userLocation)
        : MapAnnotationView(std::move(annotation))
        , m_userLocation(userLocation) {
        resize(m_userLocation ? QSize(18, 18) : QSize(16, 24));
        setCanShowCallout(!m_userLocation);
        if (!m_userLocation)
            setCenterOffset(QPointF(0, -height() / 2.0));
    }

protected:
    // The dot is inset 1.5 pixels so the 3-pixel white pen is not clipped. The pin is a 16-pixel
    // head with a 2-pixel stem from y 12 down to the bottom edge, the tip that marks the
    // coordinate.
    void paintDefault(QPainter& painter) override {
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_userLocation) {
            painter.setPen(QPen(Qt::white, 3));
            painter.setBrush(QColor(0, 122, 255));
            painter.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
            return;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(230, 60, 50));
        painter.drawEllipse(QRectF(0, 0, 16, 16));
        painter.drawRect(QRectF(7, 12, 2, 12));
    }

private:
    bool m_userLocation;
};

// The title alone when there is no subtitle, otherwise title and subtitle on two lines of the
// callout label.
QString calloutText(const MapAnnotation& annotation) {
    const QString subtitle = annotation.subtitle();
    return subtitle.isEmpty() ? annotation.title() : annotation.title() + u'\n' + subtitle;
}

} // namespace

// Starts at the map point of a default Coordinate. The user-location annotation exists from the
// start but joins the map only when a fix arrives while it is shown.
MapView::MapView(QWidget* parent)
    : QWidget(parent)
    , m_center(mapPointForCoordinate({}))
    , m_userLocation(std::make_shared<MapUserLocation>()) {
    setMouseTracking(false);
    // A finger on the map pans the map, wherever the map is placed.
    TouchRouter::setKeepsDrags(this);
    // paintEvent fills the whole rectangle before anything else, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The callout is a child label of the map, hidden until placeCallout finds a selected
    // annotation to show.
    m_callout = kit::named<Label>(QStringLiteral("mapCallout"), this);
    m_callout->setAlignment(Qt::AlignCenter);
    m_callout->setStyleSheet(QStringLiteral(
        "QLabel { background: white; color: #333; border: 1px solid #ccc; border-radius: 6px;"
        " padding: 4px 8px; }"));
    m_callout->hide();
}

MapView::~MapView() {
    // Views die with the widget; the delegate must not hear from a half-destroyed map.
    m_delegate = nullptr;
}

// Turning it off takes the user's annotation off the map, deselecting it if selected, but keeps
// the last fix. Turning it on again re-adds it at once if a fix was ever received.
void MapView::setShowsUserLocation(bool shows) {
    if (m_showsUserLocation == shows)
        return;
    m_showsUserLocation = shows;
    if (!shows) {
        removeAnnotation(m_userLocation);
        m_userLocation->m_updating = false;
    } else if (m_userLocation->m_hasLocation) {
        addAnnotation(m_userLocation);
    }
    update();
}

// True only when the position is shown, known, and inside the widget's visible rectangle; the
// layout margin does not count.
bool MapView::isUserLocationVisible() const {
    return m_showsUserLocation && m_userLocation->m_hasLocation &&
           visibleMapRect().contains(mapPointForCoordinate(m_userLocation->m_coordinate));
}

// Ignored while the location is hidden or the coordinate is invalid. The first fix adds the
// annotation. With tracking on, the map recenters on the fix, which also lays the views out;
// otherwise only the views are laid out, so the dot follows. The delegate is called with the last
// argument true here and false for heading changes.
void MapView::updateUserLocation(Coordinate coordinate) {
    if (!m_showsUserLocation || !coordinate.isValid())
        return;
    m_userLocation->m_coordinate = coordinate;
    m_userLocation->m_updating = true;
    if (!m_userLocation->m_hasLocation) {
        m_userLocation->m_hasLocation = true;
        addAnnotation(m_userLocation);
    }
    if (m_trackingMode != UserTrackingMode::None)
        setCenterMapPoint(mapPointForCoordinate(coordinate));
    else
        layoutAnnotationViews();
    if (m_delegate)
        m_delegate->didUpdateUserLocation(this, *m_userLocation, true);
}

void MapView::updateUserHeading(double degrees) {
    if (!m_showsUserLocation || !std::isfinite(degrees))
        return;
    // Wraps any finite angle into [0, 360): -90 gives -90 + 360 = 270, then 270; 450 gives 90 +
    // 360 = 450, then 90. The inner fmod brings the angle into (-360, 360), so adding 360 makes it
    // non-negative, and the outer fmod folds that back.
    m_userLocation->m_heading = std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
    if (m_delegate)
        m_delegate->didUpdateUserLocation(this, *m_userLocation, false);
}

// Any mode other than None jumps to the last known position at once. The mode stays set until a
// drag sets it back to None in mouseMoveEvent.
void MapView::setUserTrackingMode(UserTrackingMode mode, bool) {
    m_trackingMode = mode;
    if (mode != UserTrackingMode::None && m_userLocation->m_hasLocation)
        setCenterMapPoint(mapPointForCoordinate(m_userLocation->m_coordinate));
}

// Non-finite levels are ignored; others are clamped into [kMinZoomLevel, kMaxZoomLevel], so 25
// gives 20.
void MapView::setZoomLevel(double level, bool) {
    if (!std::isfinite(level))
        return;
    m_zoomLevel = std::clamp(level, kMinZoomLevel, kMaxZoomLevel);
    mapMoved();
}

void MapView::setShowsScale(bool shows) {
    m_showsScale = shows;
    update();
}

void MapView::setCenterCoordinate(Coordinate coordinate, bool) {
    if (coordinate.isValid())
        setCenterMapPoint(mapPointForCoordinate(coordinate));
}

// Each zoom step halves the map points per pixel: level 10 gives 2^10 = 1024, level 20 gives 1,
// level 3 gives 131072.
double MapView::mapPointsPerPixel() const {
    return std::exp2(20.0 - m_zoomLevel);
}

// The widget's pixel size scaled to map points and centered on m_center. At level 10 a
// 400-pixel-wide map covers 409600 map points across.
MapRect MapView::visibleMapRect() const {
    const double s = mapPointsPerPixel();
    const double w = width() * s;
    const double h = height() * s;
    return mapRectMake(m_center.x - w / 2, m_center.y - h / 2, w, h);
}

void MapView::setVisibleMapRect(const MapRect& rect, bool animated) {
    setVisibleMapRect(rect, QMarginsF(), animated);
}

// Picks the zoom at which the larger of the two ratios fits. A 102400 by 51200 rect in a 400 by
// 300 area gives ratios 256 and about 171, so scale 256 and zoom 20 - 8 = 12. A rect of zero size
// gives scale 0 and the closest zoom. Each available side is at least one pixel, so padding wider
// than the widget cannot make the divisor zero or negative.
void MapView::setVisibleMapRect(const MapRect& rect, const QMarginsF& edgePadding, bool) {
    if (rect.isNull() || !std::isfinite(rect.size.width) || !std::isfinite(rect.size.height))
        return;
    const double availableWidth = std::max(1.0, width() - edgePadding.left() - edgePadding.right());
    const double availableHeight =
        std::max(1.0, height() - edgePadding.top() - edgePadding.bottom());
    const double scale =
        std::max(rect.size.width / availableWidth, rect.size.height / availableHeight);
    const double zoom = scale > 0 ? 20.0 - std::log2(scale) : kMaxZoomLevel;
    m_zoomLevel = std::clamp(zoom, kMinZoomLevel, kMaxZoomLevel);
    const double s = mapPointsPerPixel();
    // The padded area's middle lies off the widget's middle by half the padding difference.
    const MapPoint middle = rect.center();
    // Example: 40 pixels of left padding and none on the right move the center 20 pixels' worth of
    // map points left of the rect's middle. The middle then appears 20 pixels right of the
    // widget's middle, which is the middle of the padded area.
    setCenterMapPoint({middle.x - (edgePadding.left() - edgePadding.right()) / 2 * s,
                       middle.y - (edgePadding.top() - edgePadding.bottom()) / 2 * s});
}

// The offset from the center in map points, divided by map points per pixel, measured from the
// widget's middle; mapPointForPoint undoes it.
QPointF MapView::pointForMapPoint(MapPoint point) const {
    const double s = mapPointsPerPixel();
    return {(point.x - m_center.x) / s + width() / 2.0,
            (point.y - m_center.y) / s + height() / 2.0};
}

MapPoint MapView::mapPointForPoint(const QPointF& point) const {
    const double s = mapPointsPerPixel();
    return {m_center.x + (point.x() - width() / 2.0) * s,
            m_center.y + (point.y() - height() / 2.0) * s};
}

QPointF MapView::pointForCoordinate(Coordinate coordinate) const {
    return pointForMapPoint(mapPointForCoordinate(coordinate));
}

void MapView::setCenterMapPoint(MapPoint point) {
    // Both axes clamp to the same 0 to kMapWorldWidth range, so a pan past an edge stops there.
    m_center = {std::clamp(point.x, 0.0, kMapWorldWidth), std::clamp(point.y, 0.0, kMapWorldWidth)};
    mapMoved();
}

// Views are laid out before the repaint is queued, so the views and the painted map move together.
void MapView::mapMoved() {
    layoutAnnotationViews();
    update();
}

QList<std::shared_ptr<MapAnnotation>> MapView::annotations() const {
    return m_annotations;
}

void MapView::addAnnotation(const std::shared_ptr<MapAnnotation>& annotation) {
    addAnnotations({annotation});
}

// Null and already-present annotations are skipped, so adding one twice leaves one entry. The
// layout then makes views only for those near the visible area.
void MapView::addAnnotations(const QList<std::shared_ptr<MapAnnotation>>& annotations) {
    for (const auto& annotation : annotations) {
        if (annotation && !m_annotations.contains(annotation))
            m_annotations.append(annotation);
    }
    layoutAnnotationViews();
}

void MapView::removeAnnotation(const std::shared_ptr<MapAnnotation>& annotation) {
    removeAnnotations({annotation});
}

// Only annotations actually on the map are handled. A removed selected one is deselected first,
// which hides the callout, and its view, if any, is recycled.
void MapView::removeAnnotations(const QList<std::shared_ptr<MapAnnotation>>& annotations) {
    for (const auto& annotation : annotations) {
        if (!annotation || !m_annotations.removeOne(annotation))
            continue;
        if (m_selected == annotation)
            deselectAnnotation(annotation, false);
        if (auto it = m_views.find(annotation.get()); it != m_views.end()) {
            MapAnnotationView* view = it->second;
            m_views.erase(it);
            recycle(view);
        }
    }
}

MapAnnotationView* MapView::viewForAnnotation(const MapAnnotation* annotation) const {
    const auto it = m_views.find(annotation);
    return it == m_views.end() ? nullptr : it->second;
}

// Hands out the most recently pooled view for the identifier and removes it from the pool; null
// when none is pooled. A view the delegate dequeues in viewForAnnotation then passes through
// makeView like a new one.
MapAnnotationView* MapView::dequeueReusableAnnotationView(const QString& identifier) {
    auto it = m_reusable.find(identifier);
    if (it == m_reusable.end() || it->isEmpty())
        return nullptr;
    return it->takeLast();
}

// Annotations not on the map are ignored, and selecting another one first deselects the old one.
// The view flag is set only if the annotation has a view now; makeView sets it for one that gets a
// view later.
void MapView::selectAnnotation(const std::shared_ptr<MapAnnotation>& annotation, bool) {
    if (!annotation || !m_annotations.contains(annotation))
        return;
    if (m_selected && m_selected != annotation)
        deselectAnnotation(m_selected, false);
    m_selected = annotation;
    if (MapAnnotationView* view = viewForAnnotation(annotation.get()))
        view->m_selected = true;
    placeCallout();
}

// Only the current selection can be deselected; any other annotation is ignored.
void MapView::deselectAnnotation(const std::shared_ptr<MapAnnotation>& annotation, bool) {
    if (!annotation || m_selected != annotation)
        return;
    if (MapAnnotationView* view = viewForAnnotation(annotation.get()))
        view->m_selected = false;
    m_selected.reset();
    m_callout->hide();
}

// No callout while nothing is selected, the selected annotation has no view because it is off
// screen, its view refuses callouts, or its title is empty.
void MapView::placeCallout() {
    MapAnnotationView* view = m_selected ? viewForAnnotation(m_selected.get()) : nullptr;
    if (!view || !view->canShowCallout() || m_selected->title().isEmpty()) {
        m_callout->hide();
        return;
    }
    m_callout->setText(calloutText(*m_selected));
    m_callout->adjustSize();
    const QRect anchor = view->geometry();
    // Kept inside the map, so a pin near the edge still shows its whole title.
    const int x = std::clamp(anchor.center().x() - m_callout->width() / 2, 0,
                             std::max(0, width() - m_callout->width()));
    // Centered above the view with a 4-pixel gap, then clamped into the widget. max(0, ...) keeps
    // the upper bound from falling below the lower one when the label is wider or taller than the
    // map; it is then pinned to 0.
    const int y = std::clamp(anchor.top() - m_callout->height() - 4, 0,
                             std::max(0, height() - m_callout->height()));
    m_callout->move(x, y);
    m_callout->show();
    m_callout->raise();
}

void MapView::addOverlay(const std::shared_ptr<MapOverlay>& overlay) {
    addOverlays({overlay});
}

// The delegate is asked for a renderer only here, once per overlay. An overlay added while no
// delegate is set, or for which the delegate returns null, stays in the list but is never drawn.
void MapView::addOverlays(const QList<std::shared_ptr<MapOverlay>>& overlays) {
    for (const auto& overlay : overlays) {
        if (!overlay || m_overlays.contains(overlay))
            continue;
        m_overlays.append(overlay);
        std::shared_ptr<MapOverlayRenderer> renderer =
            m_delegate ? m_delegate->rendererForOverlay(this, overlay) : nullptr;
        if (renderer)
            m_renderers[overlay.get()] = std::move(renderer);
    }
    update();
}

void MapView::removeOverlay(const std::shared_ptr<MapOverlay>& overlay) {
    removeOverlays({overlay});
}

// The renderer goes with the overlay, so adding the overlay again asks the delegate anew.
void MapView::removeOverlays(const QList<std::shared_ptr<MapOverlay>>& overlays) {
    for (const auto& overlay : overlays) {
        if (overlay && m_overlays.removeOne(overlay))
            m_renderers.erase(overlay.get());
    }
    update();
}

std::shared_ptr<MapOverlayRenderer> MapView::rendererForOverlay(const MapOverlay* overlay) const {
    const auto it = m_renderers.find(overlay);
    return it == m_renderers.end() ? nullptr : it->second;
}

// The delegate's view wins; otherwise the default pin or dot is made. Whatever its source, the
// view is bound to the annotation, gets the current selection state and becomes a child of the
// map, so it is deleted with it.
MapAnnotationView* MapView::makeView(const std::shared_ptr<MapAnnotation>& annotation) {
    MapAnnotationView* view =
        m_delegate ? m_delegate->viewForAnnotation(this, annotation) : nullptr;
    if (!view)
        view = new DefaultAnnotationView(annotation, annotation == m_userLocation);
    view->setAnnotation(annotation);
    view->m_selected = annotation == m_selected;
    view->setParent(this);
    return view;
}

// Hidden, unselected and unbound before pooling, so a dequeued view keeps no trace of its last
// annotation. A view without a reuse identifier cannot be dequeued and is deleted later instead.
void MapView::recycle(MapAnnotationView* view) {
    view->hide();
    view->m_selected = false;
    view->setAnnotation(nullptr);
    if (view->reuseIdentifier().isEmpty())
        view->deleteLater();
    else
        m_reusable[view->reuseIdentifier()].append(view);
}

// Nothing is laid out while the widget has no size. The area is the visible rect grown by 64
// pixels' worth of map points on each side; at level 10 that is 65536 map points.
void MapView::layoutAnnotationViews() {
    if (width() <= 0 || height() <= 0)
        return;
    const double margin = kViewMarginPixels * mapPointsPerPixel();
    const MapRect visible = visibleMapRect();
    const MapRect area =
        mapRectMake(visible.minX() - margin, visible.minY() - margin,
                    visible.size.width + 2 * margin, visible.size.height + 2 * margin);
    // Views of annotations that left the area go back to the pool first, so that the views
    // made next can reuse them.
    for (auto it = m_views.begin(); it != m_views.end();) {
        if (!area.contains(mapPointForCoordinate(it->first->coordinate()))) {
            recycle(it->second);
            it = m_views.erase(it);
        } else {
            ++it;
        }
    }
    // A copy: a delegate may add or remove annotations while it makes a view.
    const auto annotations = m_annotations;
    for (const auto& annotation : annotations) {
        if (!area.contains(mapPointForCoordinate(annotation->coordinate())))
            continue;
        MapAnnotationView* view = viewForAnnotation(annotation.get());
        if (!view) {
            view = makeView(annotation);
            // The delegate may have taken the annotation off the map while making its view.
            if (!m_annotations.contains(annotation)) {
                recycle(view);
                continue;
            }
            m_views[annotation.get()] = view;
        }
        // The view's center goes to the annotation's pixel plus its center offset, rounded to the
        // nearest whole pixel.
        const QPointF at = pointForCoordinate(annotation->coordinate());
        const QPointF offset = view->centerOffset();
        view->move(int(std::lround(at.x() + offset.x() - view->width() / 2.0)),
                   int(std::lround(at.y() + offset.y() - view->height() / 2.0)));
        view->show();
    }
    // The user's dot is raised above the pins on each layout, so a pin made later does not cover
    // it.
    if (m_userLocation->m_hasLocation) {
        if (MapAnnotationView* own = viewForAnnotation(m_userLocation.get()))
            own->raise();
    }
    // The callout follows its view after each layout and hides when that view was recycled.
    placeCallout();
}

void MapView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutAnnotationViews();
}

// Paints back to front: background, grid, overlays in the order they were added, then the scale
// bar. Annotation views and the callout are child widgets drawn over all of it.
void MapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(245, 243, 238));
    paintGrid(painter);
    const auto toPixel = [this](MapPoint p) { return pointForMapPoint(p); };
    const MapRect visible = visibleMapRect();
    for (const auto& overlay : m_overlays) {
        const auto it = m_renderers.find(overlay.get());
        if (it == m_renderers.end())
            continue;
        const MapRect bounds = overlay->boundingMapRect();
        // A line without area (straight north-south or east-west) still has to be drawn.
        if (!bounds.isNull() && (bounds.maxX() < visible.minX() || bounds.minX() > visible.maxX() ||
                                 bounds.maxY() < visible.minY() || bounds.minY() > visible.maxY()))
            continue;
        it->second->draw(painter, toPixel);
    }
    if (m_showsScale)
        paintScale(painter);
}

void MapView::paintGrid(QPainter& painter) {
    const double s = mapPointsPerPixel();
    const double spacing = std::exp2(std::ceil(std::log2(48 * s)));
    const MapRect visible = visibleMapRect();
    painter.setPen(QPen(QColor(225, 222, 214), 1));
    for (double x = std::floor(visible.minX() / spacing) * spacing; x <= visible.maxX();
         x += spacing) {
        const double px = pointForMapPoint({x, 0}).x();
        painter.drawLine(QPointF(px, 0), QPointF(px, height()));
    }
    for (double y = std::floor(visible.minY() / spacing) * spacing; y <= visible.maxY();
         y += spacing) {
        const double py = pointForMapPoint({0, y}).y();
        painter.drawLine(QPointF(0, py), QPointF(width(), py));
    }
}

void MapView::paintScale(QPainter& painter) {
    // Meters per pixel depend on the latitude of the center as well as the zoom, so the bar
    // changes as the map moves north or south.
    const double metersPerPixel =
        mapPointsPerPixel() / mapPointsPerMeterAtLatitude(centerCoordinate().latitude);
    // The longest round length (1, 2 or 5 times a power of ten) that fits in 80 pixels.
    const double limit = 80 * metersPerPixel;
    // Example: at 3.7 meters per pixel the limit is 296 m, so the magnitude is 100. 500 is too
    // long and 200 fits, so the bar is 200 m and 200 / 3.7 is about 54 pixels long. If neither 5
    // nor 2 fits, the bar is the magnitude itself.
    const double magnitude = std::pow(10.0, std::floor(std::log10(limit)));
    double meters = magnitude;
    for (double step : {5.0, 2.0}) {
        if (step * magnitude <= limit) {
            meters = step * magnitude;
            break;
        }
    }
    const double length = meters / metersPerPixel;
    // Lengths of 1000 m and more are labelled in kilometres, shorter ones in metres.
    const QString label = meters >= 1000 ? QStringLiteral("%1 公里").arg(meters / 1000)
                                         : QStringLiteral("%1 米").arg(meters);
    // The bar sits 10 pixels from the left and 12 above the bottom, with 4-pixel end ticks and the
    // label 6 pixels above it.
    const QPointF origin(10, height() - 12);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 2));
    painter.drawLine(origin, origin + QPointF(length, 0));
    painter.drawLine(origin, origin + QPointF(0, -4));
    painter.drawLine(origin + QPointF(length, 0), origin + QPointF(length, -4));
    QFont font = painter.font();
    font.setPointSizeF(9);
    painter.setFont(font);
    painter.drawText(origin + QPointF(0, -6), label);
}

std::shared_ptr<MapAnnotation> MapView::annotationAt(const QPoint& point) const {
    // childAt gives the deepest child under the point, which may be a widget inside an annotation
    // view. Walking up the parents finds the view, stopping at the map itself.
    for (QWidget* w = childAt(point); w && w != this; w = w->parentWidget()) {
        if (auto* view = qobject_cast<MapAnnotationView*>(w))
            return view->annotation();
    }
    return nullptr;
}

void MapView::mousePressEvent(QMouseEvent* event) {
    // Other buttons go to QWidget. A press only records where it started and what lies under it;
    // selecting waits for the release.
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_dragged = false;
    m_pressPos = m_lastDragPos = event->position();
    // Nothing is selected yet: the finger may still pan the map.
    m_pressedAnnotation = annotationAt(event->position().toPoint());
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed)
        return;
    const QPointF pos = event->position();
    // The first move past the slop turns the press into a drag for good, even if the finger comes
    // back.
    if (!m_dragged) {
        if (!isPastTouchSlop(pos - m_pressPos))
            return;
        // Past the slop the press is no tap, also where the map may not move.
        m_dragged = true;
    }
    // With scrolling off the drag still stops being a tap but moves nothing.
    if (!m_scrollEnabled)
        return;
    // Moving the map by hand ends following the user, as on the phone.
    m_trackingMode = UserTrackingMode::None;
    const double s = mapPointsPerPixel();
    // The map moves against the finger's motion: dragging 10 pixels right at level 10 moves the
    // center 10240 map points left, so the ground follows the finger.
    const QPointF delta = pos - m_lastDragPos;
    m_lastDragPos = pos;
    setCenterMapPoint({m_center.x - delta.x() * s, m_center.y - delta.y() * s});
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // A tap needs a press that never became a drag and a release still within the slop of the
    // press.
    const bool tap = m_pressed && !m_dragged && !isPastTouchSlop(event->position() - m_pressPos);
    m_pressed = false;
    // Cleared on each left release, tap or not, so no press carries over to the next.
    const std::shared_ptr<MapAnnotation> pressed = std::exchange(m_pressedAnnotation, nullptr);
    if (!tap)
        return;
    // What the finger came down on decides: a pin is selected, the bare map deselects.
    if (pressed && m_annotations.contains(pressed))
        selectAnnotation(pressed, true);
    else if (m_selected)
        deselectAnnotation(m_selected, true);
}

// Each 120-unit wheel step changes the zoom by half a level, clamped to the allowed range. Events
// with no vertical angle delta are ignored.
void MapView::wheelEvent(QWheelEvent* event) {
    if (!m_zoomEnabled || event->angleDelta().y() == 0)
        return;
    // The point under the cursor stays where it is.
    const QPointF cursor = event->position();
    // The map point under the cursor is taken before the zoom changes. The center is then solved
    // so that mapPointForPoint(cursor) gives the same point back.
    const MapPoint anchor = mapPointForPoint(cursor);
    m_zoomLevel = std::clamp(m_zoomLevel + event->angleDelta().y() / 120.0 * 0.5, kMinZoomLevel,
                             kMaxZoomLevel);
    const double s = mapPointsPerPixel();
    setCenterMapPoint({anchor.x - (cursor.x() - width() / 2.0) * s,
                       anchor.y - (cursor.y() - height() / 2.0) * s});
    event->accept();
}

} // namespace kit
