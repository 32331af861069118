/*
 * Runs the merchant map screen end to end against a local API peer, scripted location answers and
 * captured URL and maps hand-off handlers. MapScreen subclasses the screen to count route answers
 * and failures and to act as if the vendor navigation app were installed. The fixture saves the
 * configuration and points the route service at the peer, then restores both and clears the
 * handlers in TearDown. A typical test pushes the screen with open() and feeds a fix with
 * fixAndWait(). It then inspects pins, overlays, the action sheet and the addresses or hand-offs
 * that were captured.
 */
#include "discovery/map/BussessMapViewController.h"
#include "discovery/map/CommonUtility.h"
#include "discovery/map/LineDashPolyline.h"
#include "discovery/map/MANaviAnnotation.h"
#include "discovery/map/MANaviPolyline.h"
#include "discovery/map/MANaviRoute.h"
#include "kit/map/LocationService.h"
#include "kit/map/MapAnnotationView.h"
#include "kit/map/MapPointAnnotation.h"
#include "kit/map/MapPolylineRenderer.h"
#include "kit/map/MapView.h"
#include "kit/map/MapsHandOff.h"
#include "kit/network/UrlOpener.h"
#include "kit/screens/Application.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/Window.h"
#include "support/ApiPeer.h"
#include "support/Harness.h"
#include "ui/BaseNavigationBar.h"
#include "ui/Images.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>

namespace {

// kStop is the merchant and the route's destination, where the third step ends. kFirstFix is where
// the first step starts. kLaterFix is a second fix used to show that no new search follows.
const kit::Coordinate kStop{30.67, 104.08};
const kit::Coordinate kFirstFix{30.6574, 104.0658};
const kit::Coordinate kLaterFix{30.6612, 104.0702};

// Three steps: the second starts about 14 metres from where the first ends (a connector), the
// third starts exactly where the second ends (none).
const char* kRouteBody = R"({"route": {"paths": [{"steps": [
    {"polyline": "104.0658,30.6574;104.0700,30.6600", "instruction": "出发"},
    {"polyline": "104.0701,30.6601;104.0750,30.6650", "instruction": "右转"},
    {"polyline": "104.0750,30.6650;104.0800,30.6700", "instruction": "直行"}]}]}})";

// The screen with what a test needs to see of it: the answers it heard and, when the vendor
// navigation app is said to be installed, the addresses it handed over.
class MapScreen : public BussessMapViewController {
public:
    // Counts the answer before passing it on, so fixAndWait can wait on it while the screen's own
    // handling still runs.
    void onRouteSearchDone(const kit::DrivingRouteRequest& request,
                           const kit::RouteSearchResponse& response) override {
        ++answers;
        BussessMapViewController::onRouteSearchDone(request, response);
    }
    // Failures are only counted here; the base handling is not called.
    void didFailWithError(const kit::DrivingRouteRequest&, const QString&) override { ++failures; }

    // Set by a test to make the vendor scheme look installed.
    bool vendorInstalled = false;
    QStringList vendorOpened;
    int answers = 0;
    int failures = 0;

protected:
    // Claims the vendor scheme only while vendorInstalled is set, so the sheet offers the vendor
    // entry. Every other address goes to the screen's own check.
    bool canOpenURL(const QString& address) const override {
        if (vendorInstalled && address.startsWith(QStringLiteral("iosamap:")))
            return true;
        return BussessMapViewController::canOpenURL(address);
    }
    // Records vendor addresses instead of opening them; all other addresses go to the base
    // implementation.
    bool openURL(const QString& address) override {
        if (vendorInstalled && address.startsWith(QStringLiteral("iosamap:"))) {
            vendorOpened << address;
            return true;
        }
        return BussessMapViewController::openURL(address);
    }
};

// One captured call to the system maps hand-off: the items and the launch options it was given.
struct HandOff {
    QList<kit::MapItem> items;
    kit::MapsLaunchOptions options;
};

class BussessMapViewControllerTest : public support::ClockTest {
protected:
    // The configuration is saved before being changed, so TearDown can restore it. The default
    // latitude and longitude are used where a test lets the device's position through, giving
    // origin 104.065840,30.657420.
    void SetUp() override {
        ClockTest::SetUp();
        savedConfig = kit::Application::configuration();
        QJsonObject config = savedConfig;
        config.insert(QStringLiteral("routeServiceUrl"), peer.url(QStringLiteral("route/driving")));
        config.insert(QStringLiteral("defaultLatitude"), 30.65742);
        config.insert(QStringLiteral("defaultLongitude"), 104.06584);
        kit::Application::setConfiguration(config);
        // Positions come from the test unless a test lets the device's own fix through.
        kit::LocationService::setTestAnswer(kit::LocationService::TestAnswer{{}, false, false});
        // Both handlers record the request and report success, so nothing leaves the test process.
        kit::UrlOpener::setHandler([this](const QString& address) {
            opened << address;
            return true;
        });
        kit::MapsHandOff::setHandler(
            [this](const QList<kit::MapItem>& items, const kit::MapsLaunchOptions& options) {
                handOffs.push_back({items, options});
                return true;
            });
        // The default reply is the three-step route. Tests that need another reply call
        // answerRoute again before open.
        answerRoute(200, kRouteBody);

        // The window is built after the handlers, so anything the screens open while being shown
        // is captured. root sits under the navigation controller so screens can be pushed on top
        // of it.
        window = std::make_unique<kit::Window>();
        root = new kit::ViewController;
        navigation = new kit::NavigationController(root);
        window->setContent(navigation);
        window->show();
    }
    void TearDown() override {
        // The window, and the screens in it, are destroyed first, so no screen outlives the
        // handlers and the location answer cleared after it.
        window.reset();
        kit::UrlOpener::setHandler({});
        kit::MapsHandOff::setHandler({});
        kit::LocationService::setTestAnswer(std::nullopt);
        kit::Application::setConfiguration(savedConfig);
        ClockTest::TearDown();
    }

    // Serves the same status and body for every request to the driving route path. A later call
    // changes the reply, as the loop over bodies in AnswersWithNothingToDrawLeaveTheMapAsItWas
    // relies on.
    void answerRoute(int status, const QByteArray& body) {
        peer.on(QStringLiteral("/route/driving"), [status, body](const support::ApiPeer::Request&) {
            support::ApiPeer::Reply reply;
            reply.status = status;
            reply.body = body;
            return reply;
        });
    }

    // Pushes a fresh screen with a model holding the given name and a fixed address. The 0.4 s
    // lets the animated push finish so geometry and the map are in place.
    MapScreen* open(const QString& name = QStringLiteral("老王烧烤"),
                    kit::Coordinate stop = kStop) {
        auto model = std::make_shared<BussessDetailModel>();
        model->name = name;
        model->address = QStringLiteral("锦江区春熙路 1 号");
        auto* screen = new MapScreen;
        screen->setStopcoordinate(stop);
        screen->setDataModel(model);
        navigation->pushViewController(screen, true);
        advance(0.4);
        return screen;
    }

    // Feeds a fix and waits until the route search has answered (or failed).
    void fixAndWait(MapScreen* screen, kit::Coordinate at) {
        // waitFor returns false if neither an answer nor a failure arrives, and the ASSERT then
        // ends the test.
        screen->mapView()->updateUserLocation(at);
        ASSERT_TRUE(support::waitFor([&] { return screen->answers + screen->failures > 0; }));
    }

    // Lists the titles of point annotations in the map's order, so other kinds of annotation are
    // left out of the count.
    static QStringList titles(const kit::MapView* map) {
        QStringList out;
        for (const auto& annotation : map->annotations())
            if (std::dynamic_pointer_cast<kit::MapPointAnnotation>(annotation))
                out << annotation->title();
        return out;
    }
    static std::shared_ptr<kit::MapAnnotation> annotationTitled(const kit::MapView* map,
                                                                const QString& title) {
        for (const auto& annotation : map->annotations())
            if (annotation->title() == title)
                return annotation;
        return nullptr;
    }
    // A null pixmap never matches, so a missing image fails the check instead of equalling a
    // missing named image.
    static bool sameImage(const QPixmap& a, const QString& name) {
        return !a.isNull() && a.toImage() == ui::imageNamed(name).toImage();
    }
    // Lists only visible buttons of the sheet named "actionSheet". When no sheet is found, or it
    // has been dismissed, the list is empty.
    QStringList sheetButtons() const {
        QStringList out;
        if (QWidget* sheet = support::findByName(window.get(), QStringLiteral("actionSheet")))
            for (auto* button : sheet->findChildren<QPushButton*>())
                if (button->isVisible())
                    out << button->text();
        return out;
    }

    support::ApiPeer peer;
    QJsonObject savedConfig;
    QStringList opened;
    std::vector<HandOff> handOffs;
    std::unique_ptr<kit::Window> window;
    kit::NavigationController* navigation = nullptr;
    kit::ViewController* root = nullptr;
};

// In a 375 by 667 window the map fills the space between the 64-pixel bar and the 85-pixel panel,
// so its height is 518. The map starts centred on the merchant at zoom 13, with one pin that uses
// the stop's reuse identifier and picture.
TEST_F(BussessMapViewControllerTest, OpensOnTheMerchantWithItsPinAndPanel) {
    MapScreen* screen = open();
    kit::MapView* map = screen->mapView();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(screen->naviBar()->title_label->text(), QStringLiteral("商家地图"));
    EXPECT_EQ(map->geometry(), QRect(0, 64, 375, 667 - 64 - 85));
    EXPECT_TRUE(map->showsUserLocation());
    EXPECT_TRUE(map->showsScale());
    EXPECT_FALSE(map->showsTraffic());
    EXPECT_TRUE(map->isZoomEnabled());
    EXPECT_DOUBLE_EQ(map->zoomLevel(), 13);
    EXPECT_EQ(map->userTrackingMode(), kit::MapView::UserTrackingMode::Follow);
    EXPECT_NEAR(map->centerCoordinate().latitude, kStop.latitude, 1e-9);
    EXPECT_NEAR(map->centerCoordinate().longitude, kStop.longitude, 1e-9);

    EXPECT_EQ(titles(map), QStringList{QStringLiteral("老王烧烤")});
    const auto pin = annotationTitled(map, QStringLiteral("老王烧烤"));
    EXPECT_EQ(pin->coordinate(), kStop);
    kit::MapAnnotationView* pinView = map->viewForAnnotation(pin.get());
    ASSERT_NE(pinView, nullptr);
    EXPECT_EQ(pinView->reuseIdentifier(), QStringLiteral("pointReuseIndetifier_stop"));
    EXPECT_TRUE(sameImage(pinView->image(), QStringLiteral("endPoint")));
    EXPECT_TRUE(pinView->canShowCallout());

    EXPECT_EQ(screen->name_label->text(), QStringLiteral("老王烧烤"));
    EXPECT_EQ(screen->address_label->text(), QStringLiteral("锦江区春熙路 1 号"));
    EXPECT_EQ(screen->naviView->geometry(), QRect(0, 667 - 85, 375, 85));
    // The panel and the locate button are drawn over the map.
    const QObjectList children = screen->children();
    EXPECT_LT(children.indexOf(map), children.indexOf(screen->naviView));
    EXPECT_LT(children.indexOf(map), children.indexOf(screen->location_button));
    EXPECT_NE(screen->naviBtn_view->findChild<QWidget*>(QStringLiteral("gradientLayer")), nullptr);
    EXPECT_FALSE(screen->naviBtn_view->mask().isEmpty());
    // No route search goes out before a location fix.
    EXPECT_TRUE(peer.requests().empty());
}

TEST_F(BussessMapViewControllerTest, OnlyTheFirstUpdatingFixPlacesTheStartAndSearches) {
    MapScreen* screen = open();
    kit::MapView* map = screen->mapView();

    // A heading change is not a fix, also before the first one.
    map->updateUserHeading(90);
    EXPECT_FALSE(screen->isGuihua());
    EXPECT_EQ(screen->startcoordinate(), kit::Coordinate{});

    // The first fix sends one search. Origin and destination go longitude first with six decimals,
    // and the start pin is placed at that fix.
    fixAndWait(screen, kFirstFix);
    ASSERT_EQ(peer.requests().size(), 1u);
    const auto request = peer.requests().front();
    EXPECT_EQ(request.form.value(QStringLiteral("origin")), QStringLiteral("104.065800,30.657400"));
    EXPECT_EQ(request.form.value(QStringLiteral("destination")),
              QStringLiteral("104.080000,30.670000"));
    EXPECT_EQ(request.form.value(QStringLiteral("extensions")), QStringLiteral("all"));
    EXPECT_TRUE(screen->isGuihua());
    const auto start = annotationTitled(map, QStringLiteral("起点"));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->coordinate(), kFirstFix);

    // The later fix and heading update startcoordinate but send no second request and add no
    // second start pin. The pin keeps the first fix.
    map->updateUserLocation(kLaterFix);
    map->updateUserHeading(180);
    support::waitForNetworkIdle();
    EXPECT_EQ(peer.requests().size(), 1u);
    EXPECT_EQ(screen->startcoordinate(), kLaterFix);
    EXPECT_EQ(titles(map).count(QStringLiteral("起点")), 1);
    EXPECT_EQ(start->coordinate(), kFirstFix);

    // The locate button goes to the latest fix, not to the start pin.
    map->setCenterCoordinate(kStop, false);
    support::tap(screen->location_button);
    EXPECT_NEAR(map->centerCoordinate().latitude, kLaterFix.latitude, 1e-9);
    EXPECT_NEAR(map->centerCoordinate().longitude, kLaterFix.longitude, 1e-9);
}

// The map's overlays are the route's own polylines in the same order. Only the connector between
// the first two steps is a dashed LineDashPolyline, and every overlay is drawn 4 wide in (0, 122,
// 255). Step pins are expected only for the second and third instructions.
TEST_F(BussessMapViewControllerTest, TheRouteIsDrawnInOrderAndFramedWithPadding) {
    MapScreen* screen = open();
    kit::MapView* map = screen->mapView();
    fixAndWait(screen, kFirstFix);
    ASSERT_EQ(screen->answers, 1);
    ASSERT_NE(screen->route(), nullptr);
    ASSERT_NE(screen->naviRoute(), nullptr);

    const auto overlays = map->overlays();
    EXPECT_EQ(overlays, screen->naviRoute()->routePolylines());
    QString kinds;
    for (const auto& overlay : overlays) {
        kinds += std::dynamic_pointer_cast<LineDashPolyline>(overlay) ? u'C' : u'S';
        const auto renderer = std::dynamic_pointer_cast<kit::MapPolylineRenderer>(
            map->rendererForOverlay(overlay.get()));
        ASSERT_NE(renderer, nullptr);
        EXPECT_DOUBLE_EQ(renderer->lineWidth(), 4.0);
        EXPECT_EQ(renderer->strokeColor(), QColor(0, 122, 255));
    }
    EXPECT_EQ(kinds, QStringLiteral("SSCS"));
    QStringList steps;
    for (const auto& annotation : map->annotations())
        if (std::dynamic_pointer_cast<MANaviAnnotation>(annotation))
            steps << annotation->title();
    EXPECT_EQ(steps, (QStringList{QStringLiteral("右转"), QStringLiteral("直行")}));

    // The route fills the map but for 20 pixels on each side along its tighter axis.
    const kit::MapRect bounds = CommonUtility::mapRectForOverlays(overlays);
    const QPointF topLeft = map->pointForMapPoint(bounds.origin);
    const QPointF bottomRight = map->pointForMapPoint({bounds.maxX(), bounds.maxY()});
    EXPECT_GE(topLeft.x(), 20 - 1e-6);
    EXPECT_GE(topLeft.y(), 20 - 1e-6);
    EXPECT_LE(bottomRight.x(), map->width() - 20 + 1e-6);
    EXPECT_LE(bottomRight.y(), map->height() - 20 + 1e-6);
    // Tight on one axis means the route was scaled as large as the 20-pixel padding allows, not
    // just placed inside it.
    const bool widthTight =
        std::abs(topLeft.x() - 20) < 1e-6 && std::abs(bottomRight.x() - (map->width() - 20)) < 1e-6;
    const bool heightTight = std::abs(topLeft.y() - 20) < 1e-6 &&
                             std::abs(bottomRight.y() - (map->height() - 20)) < 1e-6;
    EXPECT_TRUE(widthTight || heightTight);
}

// Each body leaves nothing to draw: a null or missing route, no paths, no steps, or polylines that
// are empty, non-numeric or a single value. The answer is still counted, but no overlay is added
// and the map stays on the fix at zoom 13.
TEST_F(BussessMapViewControllerTest, AnswersWithNothingToDrawLeaveTheMapAsItWas) {
    const QList<QByteArray> bodies = {
        R"({"route": null})",
        R"({})",
        R"({"route": {"paths": []}})",
        R"({"route": {"paths": [{"steps": []}]}})",
        R"({"route": {"paths": [{"steps": [{"polyline": "", "instruction": "a"},
                                           {"polyline": "x,y;z", "instruction": "b"},
                                           {"polyline": "104.1", "instruction": "c"}]}]}})",
    };
    for (const QByteArray& body : bodies) {
        SCOPED_TRACE(body.toStdString());
        answerRoute(200, body);
        MapScreen* screen = open();
        kit::MapView* map = screen->mapView();
        fixAndWait(screen, kFirstFix);
        EXPECT_EQ(screen->answers, 1);
        EXPECT_TRUE(map->overlays().isEmpty());
        EXPECT_NEAR(map->centerCoordinate().latitude, kFirstFix.latitude, 1e-9);
        EXPECT_DOUBLE_EQ(map->zoomLevel(), 13);
        EXPECT_EQ(titles(map).size(), 2); // the merchant and the start
        // Popping without animation and waiting lets the next body open a fresh screen with no
        // earlier state.
        navigation->popViewControllerAnimated(false);
        advance(0.4);
    }
}

// A 500 reply counts as one failure. A later fix does not search again, and no route or overlay
// exists afterwards.
TEST_F(BussessMapViewControllerTest, AFailedSearchShowsNothingAndIsNotRetried) {
    answerRoute(500, "busy");
    MapScreen* screen = open();
    kit::MapView* map = screen->mapView();
    fixAndWait(screen, kFirstFix);
    EXPECT_EQ(screen->failures, 1);
    map->updateUserLocation(kLaterFix);
    support::waitForNetworkIdle();
    EXPECT_EQ(peer.requests().size(), 1u);
    EXPECT_TRUE(map->overlays().isEmpty());
    EXPECT_EQ(screen->route(), nullptr);

    // The hand-off still works.
    support::tap(screen->naviBtn_button);
    support::tap(support::findByText(window.get(), QStringLiteral("使用自带地图导航")));
    EXPECT_EQ(handOffs.size(), 1u);
}

// With no fix yet, the locate button leaves the map centred on the merchant.
TEST_F(BussessMapViewControllerTest, TheLocateButtonBeforeAnyFixStaysPut) {
    MapScreen* screen = open();
    kit::MapView* map = screen->mapView();
    support::tap(screen->location_button);
    EXPECT_NEAR(map->centerCoordinate().latitude, kStop.latitude, 1e-9);
    EXPECT_NEAR(map->centerCoordinate().longitude, kStop.longitude, 1e-9);
}

// Clearing the scripted answer lets the device's position through. The search then starts without
// fixAndWait, and its origin is the configured default position.
TEST_F(BussessMapViewControllerTest, TheDevicePositionIsTheFirstFix) {
    kit::LocationService::setTestAnswer(std::nullopt);
    MapScreen* screen = open();
    ASSERT_TRUE(support::waitFor([&] { return screen->answers > 0; }));
    ASSERT_EQ(peer.requests().size(), 1u);
    EXPECT_EQ(peer.requests().front().form.value(QStringLiteral("origin")),
              QStringLiteral("104.065840,30.657420"));
    EXPECT_TRUE(screen->mapView()->userLocation().hasLocation());
}

// Without the vendor app the sheet has a title and two entries: the system maps entry and cancel.
// Choosing the first hands the current location and the merchant to the maps handler for driving,
// with traffic shown and map type 0, and opens no URL.
TEST_F(BussessMapViewControllerTest, WithoutTheVendorAppTheSheetOffersTheSystemMaps) {
    MapScreen* screen = open();
    support::tap(screen->naviBtn_button);
    advance(0.3);
    EXPECT_TRUE(support::findByText(window.get(), QStringLiteral("请选择地图")) != nullptr);
    EXPECT_EQ(sheetButtons(),
              (QStringList{QStringLiteral("使用自带地图导航"), QStringLiteral("取消")}));

    support::tap(support::findByText(window.get(), QStringLiteral("使用自带地图导航")));
    ASSERT_EQ(handOffs.size(), 1u);
    const HandOff& handOff = handOffs.front();
    ASSERT_EQ(handOff.items.size(), 2);
    EXPECT_TRUE(handOff.items[0].isCurrentLocation);
    EXPECT_FALSE(handOff.items[1].isCurrentLocation);
    EXPECT_EQ(handOff.items[1].coordinate, kStop);
    EXPECT_EQ(handOff.items[1].name, QStringLiteral("老王烧烤"));
    EXPECT_EQ(handOff.options.directionsMode, kit::MapsLaunchOptions::kDirectionsModeDriving);
    EXPECT_EQ(handOff.options.mapType, 0);
    EXPECT_TRUE(handOff.options.showsTraffic);
    EXPECT_TRUE(opened.isEmpty());
    // The sheet is gone 0.3 s after a choice.
    advance(0.3);
    EXPECT_TRUE(sheetButtons().isEmpty());

    // Cancelling hands nothing to anyone.
    support::tap(screen->naviBtn_button);
    advance(0.3);
    support::tap(support::findByText(window.get(), QStringLiteral("取消")));
    advance(0.3);
    EXPECT_EQ(handOffs.size(), 1u);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(sheetButtons().isEmpty());
}

// With no hand-off handler, choosing the system maps shows a notice label naming the route. It is
// removed once kNoticeSeconds have passed.
TEST_F(BussessMapViewControllerTest, OnThisDesktopTheSystemMapsHandOffIsANotice) {
    kit::MapsHandOff::setHandler({});
    MapScreen* screen = open();
    support::tap(screen->naviBtn_button);
    support::tap(support::findByText(window.get(), QStringLiteral("使用自带地图导航")));
    auto* notice = qobject_cast<QLabel*>(
        support::findByName(window.get(), QStringLiteral("mapsHandOffNotice")));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), QStringLiteral("驾车导航：当前位置 → 老王烧烤"));
    advance(kit::MapsHandOff::kNoticeSeconds + 0.1);
    EXPECT_EQ(support::findByName(window.get(), QStringLiteral("mapsHandOffNotice")), nullptr);
}

// The merchant's name holds a space, "&" and "=". The vendor address percent-encodes it, so those
// characters stay inside dname. The start fields are empty and the destination has six decimals.
TEST_F(BussessMapViewControllerTest, TheVendorAppGetsItsAddressWithEveryValueEscaped) {
    MapScreen* screen = open(QStringLiteral("老王 烧烤&dev=0"));
    screen->vendorInstalled = true;
    support::tap(screen->naviBtn_button);
    advance(0.3);
    EXPECT_EQ(sheetButtons(),
              (QStringList{QStringLiteral("使用自带地图导航"), QStringLiteral("使用高德地图导航"),
                           QStringLiteral("取消")}));
    support::tap(support::findByText(window.get(), QStringLiteral("使用高德地图导航")));
    EXPECT_TRUE(handOffs.empty());
    ASSERT_EQ(screen->vendorOpened.size(), 1);
    const QString address = screen->vendorOpened.front();
    EXPECT_EQ(address,
              QStringLiteral("iosamap://path?sourceApplication=VURK&sid=BGVIS1&slat=&slon=&sname="
                             "&did=BGVIS2&dlat=30.670000&dlon=104.080000"
                             "&dname=%E8%80%81%E7%8E%8B%20%E7%83%A7%E7%83%A4%26dev%3D0"
                             "&dev=1&m=0&t=0"));
    // The name cannot add or change a key.
    const QUrlQuery query{QUrl(address)};
    QStringList keys;
    for (const auto& item : query.queryItems())
        keys << item.first;
    EXPECT_EQ(keys, (QStringList{"sourceApplication", "sid", "slat", "slon", "sname", "did", "dlat",
                                 "dlon", "dname", "dev", "m", "t"}));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("dname"), QUrl::FullyDecoded),
              QStringLiteral("老王 烧烤&dev=0"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("dev")), QStringLiteral("1"));
}

// Coordinates are always written with six decimals: 30 becomes 30.000000, 30.123456789012 rounds
// to 30.123457, and -0.5 keeps its sign as -0.500000.
TEST_F(BussessMapViewControllerTest, TheVendorCoordinatesAlwaysHaveSixDecimals) {
    EXPECT_EQ(QUrlQuery(QUrl(BussessMapViewController::vendorNavigationURL(QStringLiteral("A"),
                                                                           {30, 104})))
                  .queryItemValue(QStringLiteral("dlat")),
              QStringLiteral("30.000000"));
    const QUrlQuery query(QUrl(BussessMapViewController::vendorNavigationURL(
        QStringLiteral("A"), {30.123456789012, -0.5})));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("dlat")), QStringLiteral("30.123457"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("dlon")), QStringLiteral("-0.500000"));
}

// An annotation titled like the merchant gets the stop's identifier and picture even when it is a
// step annotation. Start and end titles get their own pictures, and any other title gets no
// picture.
TEST_F(BussessMapViewControllerTest, TheTitleDecidesEachPinsPicture) {
    MapScreen* screen = open(QStringLiteral("右转"));
    kit::MapView* map = screen->mapView();
    map->setShowsUserLocation(true);
    auto stepNamedLikeTheMerchant = std::make_shared<MANaviAnnotation>();
    stepNamedLikeTheMerchant->setTitle(QStringLiteral("右转"));
    auto otherStep = std::make_shared<MANaviAnnotation>();
    otherStep->setTitle(QStringLiteral("终点"));
    struct Case {
        std::shared_ptr<kit::MapPointAnnotation> annotation;
        QString reuseIdentifier;
        QString image; // empty: no picture
    };
    const std::vector<Case> cases = {
        {stepNamedLikeTheMerchant, "pointReuseIndetifier_stop", "endPoint"},
        {otherStep, "RoutePlanningCellIdentifier", {}},
        {std::make_shared<kit::MapPointAnnotation>(kit::Coordinate{}, "起点"),
         "RoutePlanningCellIdentifier", "startPoint"},
        {std::make_shared<kit::MapPointAnnotation>(kit::Coordinate{}, "终点"),
         "RoutePlanningCellIdentifier", "endPoint"},
        {std::make_shared<kit::MapPointAnnotation>(kit::Coordinate{}, "加油站"),
         "RoutePlanningCellIdentifier",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.annotation->title().toStdString());
        // Placing each annotation on the same coordinate keeps its view on screen, so
        // viewForAnnotation returns one.
        c.annotation->setCoordinate(kStop);
        map->addAnnotation(c.annotation);
        kit::MapAnnotationView* view = map->viewForAnnotation(c.annotation.get());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->reuseIdentifier(), c.reuseIdentifier);
        EXPECT_TRUE(view->canShowCallout());
        if (c.image.isEmpty())
            EXPECT_TRUE(view->image().isNull());
        else
            EXPECT_TRUE(sameImage(view->image(), c.image));
        // Off the map and back: the reused view must not keep the last picture.
        map->removeAnnotation(c.annotation);
    }
    // The user's own marker is the map's.
    map->updateUserLocation(kStop);
    // The user's own location view has an empty reuse identifier, so the screen's pin rules do not
    // apply to it.
    kit::MapAnnotationView* own = map->viewForAnnotation(map->userLocationAnnotation().get());
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->reuseIdentifier().isEmpty());
}

// The factory keeps the coordinate's full precision, unlike the six-decimal vendor address, and
// stores the model it was given.
TEST_F(BussessMapViewControllerTest, TheFactoryMakesAScreenForTheMerchant) {
    auto model = std::make_shared<BussessDetailModel>();
    model->name = QStringLiteral("店");
    std::unique_ptr<kit::ViewController> made(
        BussessMapViewController::screenForMerchant(30.123456789, 104.987654321, model));
    auto* screen = qobject_cast<BussessMapViewController*>(made.get());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->stopcoordinate(), (kit::Coordinate{30.123456789, 104.987654321}));
    EXPECT_EQ(screen->dataModel(), model);
}

TEST_F(BussessMapViewControllerTest, LeavingTheScreenLetsGoOfTheMap) {
    // mapView is already null straight after the animated pop starts. The advance then lets the
    // pop finish within the test.
    QPointer<MapScreen> screen = open();
    navigation->popViewControllerAnimated(true);
    EXPECT_EQ(screen->mapView(), nullptr);
    advance(0.4);
}

} // namespace
