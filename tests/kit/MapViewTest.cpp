/*
 * Exercises MapView through a recording delegate. The map asks the delegate for an annotation view
 * only once the annotation's coordinate is on screen, and it recycles views by identifier. It also
 * asks the delegate for a renderer per overlay and reports user-location fixes to it. The widget
 * tests drive the map with setters and synthetic mouse and wheel events. MapTouchTest puts the map
 * in a phone-sized kit::Window and uses a support::Finger and ClockTest's advance to tell taps
 * from drags, checking selection and callouts down to the grabbed pixels.
 */
#include "kit/map/MapView.h"
#include "kit/map/MapAnnotationView.h"
#include "kit/map/MapPointAnnotation.h"
#include "kit/map/MapPolyline.h"
#include "kit/map/MapPolylineRenderer.h"
#include "kit/screens/Window.h"
#include "support/Finger.h"
#include "support/Harness.h"
#include "support/Pixels.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace kit;

namespace {

// Centre of every fixture's map, so a pin placed here sits in the map's middle.
const Coordinate kChengdu{30.65742, 104.06584};

// A delegate as a screen writes one: pins reuse views by identifier; lines get blue renderers.
class RecordingDelegate : public MapViewDelegate {
public:
    // Records each title it is asked for and counts dequeued views, so a test can tell a fresh
    // view from a recycled one. Non-point annotations get nullptr; the user-location test then
    // expects the map to supply a view of its own.
    MapAnnotationView*
    viewForAnnotation(MapView* map, const std::shared_ptr<MapAnnotation>& annotation) override {
        asked << annotation->title();
        if (!std::dynamic_pointer_cast<MapPointAnnotation>(annotation))
            return nullptr;
        MapAnnotationView* view = map->dequeueReusableAnnotationView("pin");
        reused += view != nullptr;
        if (!view)
            view = new MapAnnotationView(annotation, "pin");
        QPixmap image(20, 30);
        image.fill(Qt::red);
        view->setImage(image);
        // The pin titled "quiet" gets no callout, which the selection test relies on.
        view->setCanShowCallout(annotation->title() != "quiet");
        return view;
    }
    std::shared_ptr<MapOverlayRenderer>
    rendererForOverlay(MapView*, const std::shared_ptr<MapOverlay>& overlay) override {
        // Only polylines get a renderer. The blue stroke and 4-pixel width are checked later on
        // the grabbed image.
        auto line = std::dynamic_pointer_cast<MapPolyline>(overlay);
        if (!line)
            return nullptr;
        auto renderer = std::make_shared<MapPolylineRenderer>(line);
        renderer->setLineWidth(4.0);
        renderer->setStrokeColor(QColor(0, 122, 255));
        return renderer;
    }
    void didUpdateUserLocation(MapView*, const MapUserLocation& location,
                               bool updatingLocation) override {
        // Stores each report with its flag: true for position fixes and false for heading-only
        // updates in the tracking test.
        updates.push_back({location.coordinate(), updatingLocation});
    }

    QStringList asked;
    int reused = 0;
    std::vector<std::pair<Coordinate, bool>> updates;
};

class MapViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 375 by 518 map has its middle at (187.5, 259), the spot the centred pin is checked
        // against.
        map.resize(375, 518);
        map.setDelegate(&delegate);
        map.setZoomLevel(13);
        map.setCenterCoordinate(kChengdu, false);
    }
    std::shared_ptr<MapPointAnnotation> pin(Coordinate at, const QString& title) {
        return std::make_shared<MapPointAnnotation>(at, title);
    }

    // Declared before map, so the map, destroyed first in reverse member order, never outlives the
    // delegate it points to.
    RecordingDelegate delegate;
    MapView map;
};

} // namespace

TEST_F(MapViewTest, AnnotationViewsComeFromTheDelegateAndAreReused) {
    auto merchant = pin(kChengdu, "merchant");
    map.addAnnotation(merchant);
    EXPECT_EQ(delegate.asked, QStringList{"merchant"});
    MapAnnotationView* view = map.viewForAnnotation(merchant.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), &map);
    EXPECT_EQ(view->annotation(), merchant);
    EXPECT_EQ(view->size(), QSize(20, 30));
    // Centred on the coordinate, which is the map's middle.
    const QPointF centre = QRectF(view->geometry()).center();
    EXPECT_NEAR(centre.x(), 187.5, 0.5);
    EXPECT_NEAR(centre.y(), 259, 0.5);

    // Removing the pin frees its view for reuse. The next pin added gets that same view object,
    // now pointing at the new annotation, and reused reaches 1.
    map.removeAnnotation(merchant);
    EXPECT_EQ(map.viewForAnnotation(merchant.get()), nullptr);
    auto other = pin({kChengdu.latitude + 0.001, kChengdu.longitude}, "other");
    map.addAnnotation(other);
    EXPECT_EQ(delegate.reused, 1);
    EXPECT_EQ(map.viewForAnnotation(other.get()), view);
    EXPECT_EQ(view->annotation(), other);
}

TEST_F(MapViewTest, OffScreenAnnotationsGetViewsOnlyWhenTheyComeIntoSight) {
    const Coordinate far{39.9, 116.4};
    auto distant = pin(far, "distant");
    // At zoom 13 around kChengdu, far lies outside the view. Only "near" is asked for, yet both
    // annotations are kept.
    map.addAnnotations({distant, pin(kChengdu, "near")});
    EXPECT_EQ(delegate.asked, QStringList{"near"});
    EXPECT_EQ(map.viewForAnnotation(distant.get()), nullptr);
    EXPECT_EQ(map.annotations().size(), 2);

    // Centring on far brings "distant" into view and pushes "near" out. The view freed by "near"
    // is the one dequeued for "distant".
    map.setCenterCoordinate(far, false);
    EXPECT_EQ(delegate.asked, (QStringList{"near", "distant"}));
    EXPECT_EQ(delegate.reused, 1); // the view of the pin that scrolled away
}

TEST_F(MapViewTest, SelectionShowsTheTitleInACalloutWhenTheViewAllowsIt) {
    auto merchant = pin(kChengdu, "merchant");
    auto quiet = pin({kChengdu.latitude + 0.002, kChengdu.longitude}, "quiet");
    merchant->setSubtitle("address");
    map.addAnnotations({merchant, quiet});
    // Showing the map is needed before the callout checks, because QWidget::isVisible is false for
    // any child of a hidden widget.
    map.show();
    map.selectAnnotation(merchant, true);
    EXPECT_TRUE(map.calloutLabel()->isVisible());
    // The callout shows the title and the subtitle on two lines.
    EXPECT_EQ(map.calloutLabel()->text(), "merchant\naddress");
    EXPECT_TRUE(map.viewForAnnotation(merchant.get())->isSelected());

    // A pin at the right edge keeps its whole callout on the map.
    auto edge = pin(coordinateForMapPoint(map.mapPointForPoint(QPointF(370, 259))),
                    "a rather long merchant name");
    // The pin sits 5 pixels from the right edge and has a long title, yet its callout is expected
    // to lie wholly inside the map's rectangle.
    map.addAnnotation(edge);
    map.selectAnnotation(edge, false);
    EXPECT_TRUE(map.rect().contains(map.calloutLabel()->geometry()));
    map.selectAnnotation(merchant, false);

    // Selecting "quiet" deselects the merchant. Its view disallows callouts, so the label hides
    // while "quiet" stays selected.
    map.selectAnnotation(quiet, true);
    EXPECT_FALSE(map.calloutLabel()->isVisible());
    EXPECT_FALSE(map.viewForAnnotation(merchant.get())->isSelected());
    EXPECT_EQ(map.selectedAnnotation(), quiet);
}

TEST_F(MapViewTest, OverlaysGetRenderersFromTheDelegateAndAreDrawn) {
    const Coordinate coords[] = {kChengdu, {kChengdu.latitude + 0.01, kChengdu.longitude + 0.01}};
    auto line = std::make_shared<MapPolyline>(coords, 2);
    map.addOverlays({line});
    auto renderer =
        std::dynamic_pointer_cast<MapPolylineRenderer>(map.rendererForOverlay(line.get()));
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->lineWidth(), 4.0);
    EXPECT_EQ(renderer->polyline(), line);

    // The scale is switched on for the grab, and the midpoint of the line must still show the pure
    // stroke colour.
    map.setShowsScale(true);
    const QImage picture = map.grab().toImage();
    // Midpoint of the segment in widget pixels: the start plus half the start-to-end difference,
    // which a 4-pixel line covers.
    const QPoint middle = map.pointForCoordinate(coords[0]).toPoint() +
                          (map.pointForCoordinate(coords[1]).toPoint() -
                           map.pointForCoordinate(coords[0]).toPoint()) /
                              2;
    EXPECT_EQ(picture.pixelColor(middle), QColor(0, 122, 255));

    map.removeOverlays({line});
    EXPECT_TRUE(map.overlays().isEmpty());
    EXPECT_EQ(map.rendererForOverlay(line.get()), nullptr);
}

TEST_F(MapViewTest, VisibleRectKeepsTheEdgePaddingFree) {
    const MapPoint a = mapPointForCoordinate(kChengdu);
    const MapPoint b = mapPointForCoordinate({kChengdu.latitude - 0.05, kChengdu.longitude + 0.02});
    const MapRect rect = mapRectMake(a.x, a.y, b.x - a.x, b.y - a.y);
    // Padding of 20 leaves a 335 by 478 frame. The rectangle spans 0.05° of latitude but only
    // 0.02° of longitude (about 0.017° of east-west length at this latitude), so its height is the
    // limit and it fills y 20 to 498.
    map.setVisibleMapRect(rect, QMarginsF(20, 20, 20, 20), true);
    const QPointF topLeft = map.pointForMapPoint(rect.origin);
    const QPointF bottomRight = map.pointForMapPoint({rect.maxX(), rect.maxY()});
    EXPECT_GE(topLeft.x(), 20 - 1e-6);
    EXPECT_GE(topLeft.y(), 20 - 1e-6);
    EXPECT_LE(bottomRight.x(), 375 - 20 + 1e-6);
    EXPECT_LE(bottomRight.y(), 518 - 20 + 1e-6);
    // The tall rectangle fills the padded height exactly.
    EXPECT_NEAR(topLeft.y(), 20, 1e-6);
    EXPECT_NEAR(bottomRight.y(), 498, 1e-6);

    // Uneven padding moves the rectangle off the middle by half the difference.
    map.setVisibleMapRect(rect, QMarginsF(40, 100, 0, 0), false);
    // QMarginsF is left, top, right, bottom, so the frame runs from x 40 to 375 and from y 100 to
    // 518. The tall rectangle starts at y 100 and is centred on x 40 + 335/2 = 207.5.
    EXPECT_NEAR(map.pointForMapPoint(rect.origin).y(), 100, 1e-6);
    EXPECT_NEAR(
        (map.pointForMapPoint(rect.origin).x() + map.pointForMapPoint({rect.maxX(), 0}).x()) / 2,
        40 + (375 - 40) / 2.0, 1e-6);

    // Nothing to frame leaves the map where it is.
    const MapRect before = map.visibleMapRect();
    // The null rectangle must leave visibleMapRect exactly as it was.
    map.setVisibleMapRect(MapRect::null(), QMarginsF(20, 20, 20, 20), true);
    EXPECT_EQ(map.visibleMapRect(), before);
}

TEST_F(MapViewTest, UserLocationIsReportedOnlyWhileShownAndFollowed) {
    // Before setShowsUserLocation, a fix is ignored: no delegate call and no stored location.
    map.updateUserLocation(kChengdu);
    EXPECT_TRUE(delegate.updates.empty());
    EXPECT_FALSE(map.userLocation().hasLocation());

    map.setShowsUserLocation(true);
    // Follow mode recentres the map on each fix, which the centre check after the update relies
    // on.
    map.setUserTrackingMode(MapView::UserTrackingMode::Follow, true);
    const Coordinate here{30.6, 104.0};
    map.updateUserLocation(here);
    ASSERT_EQ(delegate.updates.size(), 1u);
    EXPECT_EQ(delegate.updates[0].first, here);
    EXPECT_TRUE(delegate.updates[0].second);
    EXPECT_TRUE(map.annotations().contains(map.userLocationAnnotation()));
    // The user location is no point annotation: the delegate leaves it to the map's own view.
    EXPECT_NE(map.viewForAnnotation(map.userLocationAnnotation().get()), nullptr);
    EXPECT_NEAR(map.centerCoordinate().latitude, here.latitude, 1e-9);

    // A heading change reports through the same delegate call, with updatingLocation false.
    map.updateUserHeading(90);
    ASSERT_EQ(delegate.updates.size(), 2u);
    EXPECT_FALSE(delegate.updates[1].second);

    // Dragging the map ends following; later fixes no longer move it.
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(100, 100), QPointF(100, 100), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, QPointF(160, 140), QPointF(160, 140), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(160, 140), QPointF(160, 140), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    // The press at (100,100) and move to (160,140) drag 60 pixels right and 40 down. The content
    // follows the pointer, so the centre moves 60 and 40 pixels' worth of map points the opposite
    // way.
    const MapPoint before = mapPointForCoordinate(map.centerCoordinate());
    QApplication::sendEvent(&map, &down);
    QApplication::sendEvent(&map, &move);
    QApplication::sendEvent(&map, &up);
    const MapPoint after = mapPointForCoordinate(map.centerCoordinate());
    EXPECT_NEAR(after.x - before.x, -60 * map.mapPointsPerPixel(), 1e-3);
    EXPECT_NEAR(after.y - before.y, -40 * map.mapPointsPerPixel(), 1e-3);
    EXPECT_EQ(map.userTrackingMode(), MapView::UserTrackingMode::None);
    // Tracking ended with the drag, so this fix leaves the centre where the drag put it.
    map.updateUserLocation(kChengdu);
    EXPECT_NEAR(mapPointForCoordinate(map.centerCoordinate()).x, after.x, 1e-3);
}

TEST_F(MapViewTest, WheelZoomsAroundTheCursorWithinLimits) {
    const QPointF cursor(50, 60);
    const MapPoint under = map.mapPointForPoint(cursor);
    // An angleDelta of 240 is two standard 120-unit notches, and the expected result is a single
    // zoom step, from 13 to 14.
    QWheelEvent wheel(cursor, map.mapToGlobal(cursor), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&map, &wheel);
    EXPECT_DOUBLE_EQ(map.zoomLevel(), 14);
    // The map point under the cursor stays put, so the zoom pivots on the cursor rather than on
    // the centre.
    EXPECT_NEAR(map.mapPointForPoint(cursor).x, under.x, 1e-6);
    EXPECT_NEAR(map.mapPointForPoint(cursor).y, under.y, 1e-6);

    // Levels beyond kMaxZoomLevel are clamped to it.
    map.setZoomLevel(99);
    EXPECT_EQ(map.zoomLevel(), MapView::kMaxZoomLevel);
    // With zoom disabled, the same wheel event leaves the level unchanged.
    map.setZoomEnabled(false);
    QApplication::sendEvent(&map, &wheel);
    EXPECT_EQ(map.zoomLevel(), MapView::kMaxZoomLevel);
}

namespace {

// The map filling a phone window, a pin in its middle and another above it, touched by a finger
// as the window system delivers it.
class MapTouchTest : public support::ClockTest {
protected:
    void SetUp() override {
        support::ClockTest::SetUp();
        // A 375 by 667 window with the map as its content, so the finger's window coordinates
        // differ from map coordinates only by the map's offset.
        window = std::make_unique<kit::Window>(QSize(375, 667));
        map = new MapView;
        map->setDelegate(&delegate);
        window->setContent(map);
        window->show();
        map->setZoomLevel(13);
        map->setCenterCoordinate(kChengdu, false);
        merchant = std::make_shared<MapPointAnnotation>(kChengdu, "merchant");
        // "other" sits at map pixel (187,150), above the centred merchant pin, so both pins are on
        // screen with views.
        other = std::make_shared<MapPointAnnotation>(
            coordinateForMapPoint(map->mapPointForPoint(QPointF(187, 150))), "other");
        map->addAnnotations({merchant, other});
        finger = std::make_unique<support::Finger>(window.get());
        clock->flush();
    }
    void TearDown() override {
        // The finger was built on the window, so it goes first.
        finger.reset();
        window.reset();
        support::ClockTest::TearDown();
    }
    QPoint pinAt(const std::shared_ptr<MapPointAnnotation>& annotation) const {
        return support::centreInWindow(map->viewForAnnotation(annotation.get()));
    }
    // Where the merchant's coordinate shows now, in the window.
    QPointF merchantSpot() const {
        // mapTo converts map pixels into window pixels, the frame the finger and the grabs use.
        return map->mapTo(window.get(), map->pointForCoordinate(kChengdu).toPoint());
    }

    RecordingDelegate delegate;
    std::unique_ptr<kit::Window> window;
    std::unique_ptr<support::Finger> finger;
    MapView* map = nullptr;
    std::shared_ptr<MapPointAnnotation> merchant;
    std::shared_ptr<MapPointAnnotation> other;
};

} // namespace

// A drag that begins on a pin pans the map under the finger, whichever way it goes, and selects
// nothing: no pin is marked and no callout shows.
TEST_F(MapTouchTest, ADragThatStartsOnAPinPansTheMapAndSelectsNothing) {
    // One drag each way, plus one 11 pixels down, just beyond the slop. A move of (4,6) still
    // counts as a tap in the next test.
    const struct {
        const char* name;
        QPoint by;
    } cases[] = {
        {"up", {0, -150}},
        {"down", {0, 120}},
        {"sideways", {160, 0}},
        {"slanting", {-90, 90}},
        {"just past the slop", {0, 11}},
    };
    for (const auto& c : cases) {
        // Each case recentres so that the merchant pin is back at the same place under the finger.
        map->setCenterCoordinate(kChengdu, false);
        const QPointF before = merchantSpot();
        finger->drag(pinAt(merchant), pinAt(merchant) + c.by);
        // Advancing the clock lets any delayed reaction to the touch run before the checks.
        advance(0.5);
        EXPECT_EQ(map->selectedAnnotation(), nullptr) << c.name;
        EXPECT_FALSE(map->viewForAnnotation(merchant.get())->isSelected()) << c.name;
        EXPECT_FALSE(map->calloutLabel()->isVisible()) << c.name;
        const QPointF moved = merchantSpot() - before;
        // The coordinate must follow the finger within a pixel: the pan equals the drag offset.
        EXPECT_NEAR(moved.x(), c.by.x(), 1) << c.name;
        EXPECT_NEAR(moved.y(), c.by.y(), 1) << c.name;
    }

    // What was selected stays so, and a map that may not pan selects nothing either.
    map->setCenterCoordinate(kChengdu, false);
    // A selection made before the drag must survive it.
    map->selectAnnotation(other, false);
    finger->drag(pinAt(merchant), pinAt(merchant) + QPoint(-120, 0));
    EXPECT_EQ(map->selectedAnnotation(), other);
    map->deselectAnnotation(other, false);
    // With scrolling disabled, a drag from the pin neither pans the map nor selects the pin.
    map->setScrollEnabled(false);
    const QPointF still = merchantSpot();
    finger->drag(pinAt(merchant), pinAt(merchant) + QPoint(0, -100));
    EXPECT_EQ(map->selectedAnnotation(), nullptr);
    EXPECT_EQ(merchantSpot(), still);
}

// A tap on a pin selects it and shows its callout above it, on the pixels; a finger that stays
// within the slop taps as well; a tap on the bare map deselects.
TEST_F(MapTouchTest, ATapOnAPinSelectsItAndShowsItsCallout) {
    // The bare window has no pure white pixels, so any white found later belongs to the callout.
    const QImage bare = support::grabWindow(window.get());
    EXPECT_EQ(support::countColor(bare, Qt::white, 0), 0);

    finger->tap(pinAt(merchant));
    advance(0.5);
    EXPECT_EQ(map->selectedAnnotation(), merchant);
    EXPECT_TRUE(map->viewForAnnotation(merchant.get())->isSelected());
    ASSERT_TRUE(map->calloutLabel()->isVisible());
    EXPECT_EQ(map->calloutLabel()->text(), "merchant");
    const QImage shown = support::grabWindow(window.get());
    // The box of white pixels is the callout. Its bottom must be at or above the pin's top, and
    // its middle within 2 pixels of the pin's x.
    const QRect callout = support::boundingBoxOf(shown, Qt::white, 0);
    const QRect pin = map->viewForAnnotation(merchant.get())->geometry();
    ASSERT_FALSE(callout.isEmpty());
    EXPECT_LE(callout.bottom(), map->mapTo(window.get(), pin.topLeft()).y());
    EXPECT_NEAR(callout.center().x(), pinAt(merchant).x(), 2);

    // A move of (4,6) stays within the slop, so it acts as a tap and moves the selection to
    // "other".
    finger->drag(pinAt(other), pinAt(other) + QPoint(4, 6));
    advance(0.5);
    EXPECT_EQ(map->selectedAnnotation(), other);
    EXPECT_FALSE(map->viewForAnnotation(merchant.get())->isSelected());
    EXPECT_EQ(map->calloutLabel()->text(), "other");

    // (60,600) is bare map away from both pins, so a tap there deselects.
    finger->tap(QPoint(60, 600));
    advance(0.5);
    EXPECT_EQ(map->selectedAnnotation(), nullptr);
    EXPECT_FALSE(map->calloutLabel()->isVisible());

    // With scrolling disabled a tap still selects, and at once, with no advance before the check.
    map->setScrollEnabled(false);
    finger->tap(pinAt(merchant));
    EXPECT_EQ(map->selectedAnnotation(), merchant);
}
