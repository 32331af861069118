#pragma once

#include "discovery/merchant/BussessDetailModel.h"
#include "kit/map/Coordinate.h"
#include "kit/map/MapView.h"
#include "kit/map/RouteSearch.h"
#include "kit/screens/ActionSheet.h"
#include "ui/BaseViewController.h"

#include <QPointer>

#include <memory>

class MANaviRoute;
class QLabel;
class QPushButton;

namespace kit {
class LocationService;
} // namespace kit

// One merchant on a map with the customer's position, the driving route between them (searched
// once, from the first position found) and the hand-off to a navigation app.
class BussessMapViewController : public BaseViewController,
                                 public kit::MapViewDelegate,
                                 public kit::RouteSearchDelegate,
                                 public kit::ActionSheetDelegate {
    Q_OBJECT
public:
    static inline const QString kStartTitle = QStringLiteral("起点");
    static inline const QString kEndTitle = QStringLiteral("终点");
    static inline const QString kStopReuseIdentifier = QStringLiteral("pointReuseIndetifier_stop");
    static inline const QString kRouteReuseIdentifier =
        QStringLiteral("RoutePlanningCellIdentifier");
    static inline const QString kVendorScheme = QStringLiteral("iosamap://");
    static constexpr int kPanelHeight = 85;
    static constexpr double kRoutePadding = 20;

    explicit BussessMapViewController(QWidget* parent = nullptr);
    ~BussessMapViewController() override;

    // The screen for a merchant at a position, ready to be pushed: the shape of the merchant
    // detail screen's map-screen factory.
    static kit::ViewController* screenForMerchant(double latitude, double longitude,
                                                  std::shared_ptr<BussessDetailModel> dataModel);

    // Set by the opener before the screen is shown.
    kit::Coordinate stopcoordinate() const { return m_stopcoordinate; }
    void setStopcoordinate(kit::Coordinate coordinate) { m_stopcoordinate = coordinate; }
    std::shared_ptr<BussessDetailModel> dataModel() const { return m_dataModel; }
    void setDataModel(std::shared_ptr<BussessDetailModel> model) { m_dataModel = std::move(model); }

    kit::Coordinate startcoordinate() const { return m_startcoordinate; }
    bool isGuihua() const { return m_isGuihua; }
    kit::MapView* mapView() const { return m_mapView; }
    kit::RouteSearch* search() const { return m_search; }
    std::shared_ptr<const kit::Route> route() const { return m_route; }
    std::shared_ptr<MANaviRoute> naviRoute() const { return m_naviRoute; }

    // The vendor navigation app's address for a destination. Every query value is
    // percent-encoded, so no name can add or change a query key.
    static QString vendorNavigationURL(const QString& name, kit::Coordinate destination);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void addDefaultAnnotations();
    void searchRoutePlanningDrive();
    void presentCurrentCourse();
    void location_btn();
    void naviBtn();

    // kit::MapViewDelegate
    kit::MapAnnotationView* viewForAnnotation(kit::MapView* mapView,
                                              const std::shared_ptr<kit::MapAnnotation>&) override;
    std::shared_ptr<kit::MapOverlayRenderer>
    rendererForOverlay(kit::MapView* mapView, const std::shared_ptr<kit::MapOverlay>&) override;
    void didUpdateUserLocation(kit::MapView* mapView, const kit::MapUserLocation& userLocation,
                               bool updatingLocation) override;
    // kit::RouteSearchDelegate
    void onRouteSearchDone(const kit::DrivingRouteRequest& request,
                           const kit::RouteSearchResponse& response) override;
    // kit::ActionSheetDelegate
    void actionSheetClickedButtonAtIndex(kit::ActionSheet* actionSheet, int buttonIndex) override;

    // The parts of the panel under the map.
    QLabel* name_label = nullptr;
    QLabel* address_label = nullptr;
    QWidget* naviBtn_view = nullptr;
    QPushButton* naviBtn_button = nullptr;
    QPushButton* location_button = nullptr;
    QWidget* naviView = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Asking whether another app can open an address, and handing it over; the system's
    // opener unless a subclass stands in for another machine's.
    virtual bool canOpenURL(const QString& address) const;
    virtual bool openURL(const QString& address);

private:
    void buildPanel();
    void layoutViews();
    QString merchantName() const;
    // The map has no receiver of its own: the screen hands it the device's position.
    void requestUserLocation();

    kit::Coordinate m_stopcoordinate;
    kit::Coordinate m_startcoordinate;
    bool m_hasStart = false;
    bool m_isGuihua = false;
    std::shared_ptr<BussessDetailModel> m_dataModel;
    QPointer<kit::MapView> m_mapView;
    kit::RouteSearch* m_search = nullptr;
    kit::LocationService* m_locationService = nullptr;
    std::shared_ptr<const kit::Route> m_route;
    std::shared_ptr<MANaviRoute> m_naviRoute;
};
