/*
 * Runs a screen that shows a merchant on a map, with the user's position, a driving route and a
 * bottom panel holding the merchant's name, address and a navigate button. `viewDidLoad` builds
 * the panel, the map and the route search, centres and pins the merchant, and asks for a location
 * fix. The first map location update pins the start and requests a driving route once, guarded by
 * `m_isGuihua`. The route result is drawn through `MANaviRoute`, and the map is framed to fit it.
 * The navigate button offers the system maps hand-off or, when its scheme can be opened, a vendor
 * app URL.
 */
#include "discovery/map/BussessMapViewController.h"

#include "discovery/map/CommonUtility.h"
#include "discovery/map/LineDashPolyline.h"
#include "discovery/map/MANaviAnnotation.h"
#include "discovery/map/MANaviPolyline.h"
#include "discovery/map/MANaviRoute.h"
#include "kit/drawing/View.h"
#include "kit/map/LocationService.h"
#include "kit/map/MapAnnotationView.h"
#include "kit/map/MapPointAnnotation.h"
#include "kit/map/MapPolylineRenderer.h"
#include "kit/map/MapView.h"
#include "kit/map/MapsHandOff.h"
#include "kit/network/UrlOpener.h"
#include "kit/screens/Window.h"
#include "kit/text/Label.h"
#include "session/QVBUserInfo.h"
#include "ui/BaseNavigationBar.h"
#include "ui/Images.h"

#include <QLabel>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>
#include <QUrl>

namespace {

// Stroke colour for dashed segments, and for route lines when no route object is set.
const QColor kSystemBlue(0, 122, 255);
constexpr double kLineWidth = 4.0;
constexpr double kZoomLevel = 13;
const QString kSystemMapsTitle = QStringLiteral("使用自带地图导航");
const QString kVendorTitle = QStringLiteral("使用高德地图导航");

QString encoded(const QString& value) {
    // Encodes the UTF-8 form of the value, leaving only unreserved characters as they are.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Rounded corners that also cut the children, as a layer clipping to its bounds would.
void clipToRoundedRect(QWidget* view, double radius) {
    QPainterPath path;
    path.addRoundedRect(QRectF(view->rect()), radius, radius);
    // The mask uses the current rect, so it holds only while the size stays the same;
    // `naviBtn_view` has a fixed size.
    view->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

} // namespace

BussessMapViewController::BussessMapViewController(QWidget* parent)
    : BaseViewController(parent) {
    setObjectName(QStringLiteral("BussessMapViewController"));
}

BussessMapViewController::~BussessMapViewController() {
    // The map and the search are children and go after this part of the screen is gone: they
    // must not call back into it meanwhile (the map also when the screen has let go of it).
    for (kit::MapView* map : findChildren<kit::MapView*>())
        map->setDelegate(nullptr);
    if (m_search)
        m_search->setDelegate(nullptr);
}

kit::ViewController*
BussessMapViewController::screenForMerchant(double latitude, double longitude,
                                            std::shared_ptr<BussessDetailModel> dataModel) {
    // Created without a parent, so the receiver decides its lifetime.
    auto* screen = new BussessMapViewController;
    // Stored before `viewDidLoad`, which centres the map on this point and pins it.
    screen->setStopcoordinate({latitude, longitude});
    screen->setDataModel(std::move(dataModel));
    return screen;
}

QString BussessMapViewController::merchantName() const {
    // Empty without a model. `viewForAnnotation` compares titles against this name, so the name
    // also selects the destination picture.
    return m_dataModel ? m_dataModel->name : QString();
}

void BussessMapViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("商家地图"));

    // The panel is built first; the map is lowered below it afterwards.
    buildPanel();

    auto* map = kit::named<kit::MapView>(QStringLiteral("mapView"), this);
    m_mapView = map;
    map->setDelegate(this);
    map->setShowsUserLocation(true);
    map->setShowsScale(true);
    map->setShowsTraffic(false);
    map->setZoomEnabled(true);
    map->setZoomLevel(kZoomLevel, false);
    map->setUserTrackingMode(kit::MapView::UserTrackingMode::Follow, true);

    m_search = new kit::RouteSearch(this);
    m_search->setDelegate(this);

    map->setCenterCoordinate(m_stopcoordinate, true);
    addDefaultAnnotations();

    // The panel and the buttons stay above the map.
    map->lower();
    map->show();
    layoutViews();

    // Uses the fixed 80 × 36 size, so the clip radius is 18 and the button becomes a pill.
    QVBUserInfo::setjianpianColorwithView(naviBtn_view, naviBtn_view->width(),
                                          naviBtn_view->height());
    clipToRoundedRect(naviBtn_view, naviBtn_view->height() / 2.0);

    name_label->setText(merchantName());
    address_label->setText(m_dataModel ? m_dataModel->address : QString());

    // The fix only updates the map's user position; the route starts from `didUpdateUserLocation`.
    requestUserLocation();
}

void BussessMapViewController::buildPanel() {
    naviView = kit::named<QWidget>(QStringLiteral("naviView"), this);
    naviView->setAttribute(Qt::WA_StyledBackground);

    name_label = kit::named<kit::Label>(QStringLiteral("name_label"), naviView);

    address_label = kit::named<kit::Label>(QStringLiteral("address_label"), naviView);
    address_label->setWordWrap(true);
    address_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    naviBtn_view = kit::named<QWidget>(QStringLiteral("naviBtn_view"), naviView);
    naviBtn_view->setFixedSize(80, 36);
    naviBtn_button =
        kit::named<QPushButton>(QStringLiteral("naviBtn"), QStringLiteral("导航"), naviBtn_view);
    naviBtn_button->setFlat(true);
    naviBtn_button->setCursor(Qt::PointingHandCursor);
    // The button covers the whole rounded view, so any tap on it navigates.
    naviBtn_button->setGeometry(naviBtn_view->rect());
    connect(naviBtn_button, &QPushButton::clicked, this, [this] { naviBtn(); });

    location_button = kit::named<QPushButton>(QStringLiteral("location_btn"), this);
    location_button->setToolTip(QStringLiteral("定位"));
    location_button->setIcon(QIcon(ui::imageNamed(QStringLiteral("icon_locate_white"))));
    location_button->setIconSize(QSize(22, 22));
    location_button->setFixedSize(40, 40);
    location_button->setCursor(Qt::PointingHandCursor);
    connect(location_button, &QPushButton::clicked, this, [this] { location_btn(); });
}

void BussessMapViewController::layoutViews() {
    // A resize can arrive before `viewDidLoad` has built the panel.
    if (!naviView)
        return;
    const int w = width();
    const int h = kit::Window::screenSize().height();
    // The map fills the height between the bar and the panel, clamped at zero.
    const int mapHeight = std::max(0, h - BaseNavigationBar::kHeight - kPanelHeight);
    if (m_mapView)
        m_mapView->setGeometry(0, BaseNavigationBar::kHeight, w, mapHeight);
    naviView->setGeometry(0, BaseNavigationBar::kHeight + mapHeight, w, kPanelHeight);
    // The button's right edge sits 15 px from the screen edge. The labels start at 15 and are
    // `buttonX − 25` wide, leaving 10 px before the button.
    const int buttonX = w - 15 - naviBtn_view->width();
    naviBtn_view->move(buttonX, (kPanelHeight - naviBtn_view->height()) / 2);
    name_label->setGeometry(15, 12, std::max(0, buttonX - 25), 24);
    address_label->setGeometry(15, 40, std::max(0, buttonX - 25), kPanelHeight - 46);
    // Bottom right: the scale bar takes the bottom left of the map.
    location_button->move(w - 15 - location_button->width(),
                          BaseNavigationBar::kHeight + mapHeight - 15 - location_button->height());
    // Raised again on every layout so the panel and the locate button stay above the map.
    naviView->raise();
    location_button->raise();
    naviView->show();
    location_button->show();
}

void BussessMapViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    layoutViews();
}

void BussessMapViewController::requestUserLocation() {
    // A new service is made on each call; `viewDidLoad` calls this once.
    m_locationService = new kit::LocationService(this);
    m_locationService->setDesiredAccuracy(100);
    m_locationService->requestLocation(
        false, [this](const std::optional<kit::LocationService::Coordinate>& location,
                      const std::optional<kit::LocationService::ReGeocode>&,
                      const std::optional<kit::LocationService::Error>& error) {
            // A missing fix or any error is ignored, with no retry.
            if (!location || error)
                return;
            if (m_mapView)
                m_mapView->updateUserLocation({location->latitude, location->longitude});
        });
}

void BussessMapViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Later location and route callbacks then skip the map; the destructor still reaches the map
    // through `findChildren`.
    m_mapView = nullptr;
}

void BussessMapViewController::addDefaultAnnotations() {
    if (!m_mapView)
        return;
    m_mapView->addAnnotation(
        std::make_shared<kit::MapPointAnnotation>(m_stopcoordinate, merchantName()));
}

void BussessMapViewController::didUpdateUserLocation(kit::MapView*,
                                                     const kit::MapUserLocation& userLocation,
                                                     bool updatingLocation) {
    // Only updates that carry a new position are used.
    if (!updatingLocation)
        return;
    m_startcoordinate = userLocation.coordinate();
    m_hasStart = true;
    // After the first fix only `m_startcoordinate` changes, which the locate button uses; no
    // second pin or route is added.
    if (m_isGuihua)
        return;
    if (m_mapView)
        m_mapView->addAnnotation(
            std::make_shared<kit::MapPointAnnotation>(m_startcoordinate, kStartTitle));
    searchRoutePlanningDrive();
}

void BussessMapViewController::searchRoutePlanningDrive() {
    // Set before the null check, so without a search object the route is never tried again.
    m_isGuihua = true;
    if (!m_search)
        return;
    kit::DrivingRouteRequest request;
    request.origin = m_startcoordinate;
    request.destination = m_stopcoordinate;
    request.requireExtension = true;
    m_search->drivingRouteSearch(request);
}

void BussessMapViewController::onRouteSearchDone(const kit::DrivingRouteRequest&,
                                                 const kit::RouteSearchResponse& response) {
    // A response without a route keeps any route already drawn.
    if (!response.route)
        return;
    m_route = response.route;
    presentCurrentCourse();
}

void BussessMapViewController::presentCurrentCourse() {
    // A route without a path has nothing to draw.
    if (!m_route || m_route->paths.isEmpty())
        return;
    // Only the first path of the route is drawn.
    m_naviRoute = MANaviRoute::naviRouteForPath(&m_route->paths.first(), MANaviAnnotationTypeDrive);
    m_naviRoute->addToMapView(m_mapView);
    // Framing on nothing would throw the map to the zero rectangle.
    if (!m_mapView || m_naviRoute->routePolylines().isEmpty())
        return;
    const double p = kRoutePadding;
    m_mapView->setVisibleMapRect(CommonUtility::mapRectForOverlays(m_naviRoute->routePolylines()),
                                 QMarginsF(p, p, p, p), true);
}

kit::MapAnnotationView*
BussessMapViewController::viewForAnnotation(kit::MapView* mapView,
                                            const std::shared_ptr<kit::MapAnnotation>& annotation) {
    const auto point = std::dynamic_pointer_cast<kit::MapPointAnnotation>(annotation);
    if (!point || !mapView)
        return nullptr;
    // Any point whose title equals the merchant name gets the destination picture and its own
    // reuse identifier.
    if (point->title() == merchantName()) {
        kit::MapAnnotationView* view = mapView->dequeueReusableAnnotationView(kStopReuseIdentifier);
        if (!view)
            view = new kit::MapAnnotationView(annotation, kStopReuseIdentifier);
        view->setImage(ui::imageNamed(QStringLiteral("endPoint")));
        view->setCanShowCallout(true);
        return view;
    }
    kit::MapAnnotationView* view = mapView->dequeueReusableAnnotationView(kRouteReuseIdentifier);
    if (!view)
        view = new kit::MapAnnotationView(annotation, kRouteReuseIdentifier);
    view->setCanShowCallout(true);
    // A reused view may still carry the picture of the annotation it showed before.
    QPixmap image;
    // Route annotations, and titles other than start and end, get an empty picture, which clears a
    // reused view.
    if (!std::dynamic_pointer_cast<MANaviAnnotation>(annotation)) {
        if (point->title() == kStartTitle)
            image = ui::imageNamed(QStringLiteral("startPoint"));
        else if (point->title() == kEndTitle)
            image = ui::imageNamed(QStringLiteral("endPoint"));
    }
    view->setImage(image);
    return view;
}

std::shared_ptr<kit::MapOverlayRenderer>
BussessMapViewController::rendererForOverlay(kit::MapView*,
                                             const std::shared_ptr<kit::MapOverlay>& overlay) {
    // Dashed segments are always blue. Route polylines use the walking or driving colour, and any
    // other overlay gets no renderer.
    if (const auto dash = std::dynamic_pointer_cast<LineDashPolyline>(overlay)) {
        auto renderer = std::make_shared<kit::MapPolylineRenderer>(dash->polyline());
        renderer->setLineWidth(kLineWidth);
        renderer->setStrokeColor(kSystemBlue);
        return renderer;
    }
    if (const auto line = std::dynamic_pointer_cast<MANaviPolyline>(overlay)) {
        auto renderer = std::make_shared<kit::MapPolylineRenderer>(line->polyline());
        renderer->setLineWidth(kLineWidth);
        QColor color = kSystemBlue;
        if (m_naviRoute)
            color = line->type() == MANaviAnnotationTypeWalking ? m_naviRoute->walkingColor()
                                                                : m_naviRoute->routeColor();
        renderer->setStrokeColor(color);
        return renderer;
    }
    return nullptr;
}

void BussessMapViewController::location_btn() {
    // Before the first fix there is no position of the customer's to go to.
    if (!m_hasStart || !m_mapView)
        return;
    m_mapView->setCenterCoordinate(m_startcoordinate, true);
}

void BussessMapViewController::naviBtn() {
    auto* sheet = new kit::ActionSheet(QStringLiteral("请选择地图"), this, QStringLiteral("取消"),
                                       kSystemMapsTitle);
    // The vendor entry is added only when its scheme can be opened, so its button index varies.
    if (canOpenURL(kVendorScheme))
        sheet->addButtonWithTitle(kVendorTitle);
    sheet->showInView(this);
}

void BussessMapViewController::actionSheetClickedButtonAtIndex(kit::ActionSheet* actionSheet,
                                                               int buttonIndex) {
    // Choices are matched by title rather than index, so cancel, which matches neither title, does
    // nothing.
    const QString title = actionSheet->buttonTitleAtIndex(buttonIndex);
    if (title == kSystemMapsTitle) {
        kit::MapsLaunchOptions options;
        options.directionsMode = kit::MapsLaunchOptions::kDirectionsModeDriving;
        options.mapType = 0;
        options.showsTraffic = true;
        kit::MapsHandOff::openMapsWithItems(
            {kit::MapItem::forCurrentLocation(),
             kit::MapItem::forCoordinate(m_stopcoordinate, merchantName())},
            options);
    } else if (title == kVendorTitle) {
        openURL(vendorNavigationURL(merchantName(), m_stopcoordinate));
    }
}

QString BussessMapViewController::vendorNavigationURL(const QString& name,
                                                      kit::Coordinate destination) {
    // The source fields go out with empty values, as "slat=" and so on.
    const QList<std::pair<const char*, QString>> query = {
        {"sourceApplication", QStringLiteral("VURK")},
        {"sid", QStringLiteral("BGVIS1")},
        {"slat", QString()},
        {"slon", QString()},
        {"sname", QString()},
        {"did", QStringLiteral("BGVIS2")},
        {"dlat", QString::asprintf("%f", destination.latitude)},
        {"dlon", QString::asprintf("%f", destination.longitude)},
        {"dname", name},
        {"dev", QStringLiteral("1")},
        {"m", QStringLiteral("0")},
        {"t", QStringLiteral("0")},
    };
    QStringList pairs;
    for (const auto& [key, value] : query)
        pairs << QLatin1String(key) + u'=' + encoded(value);
    // Gives the vendor scheme followed by "path?" and the pairs joined by "&".
    return kVendorScheme + QStringLiteral("path?") + pairs.join(u'&');
}

bool BussessMapViewController::canOpenURL(const QString& address) const {
    return kit::UrlOpener::canOpenURL(address);
}

bool BussessMapViewController::openURL(const QString& address) {
    return kit::UrlOpener::openURL(address);
}
