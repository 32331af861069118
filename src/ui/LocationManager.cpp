/*
 * Locates the customer in one of two ways: a kit::LocationService fix, or updates fed from the
 * platform. Every coordinate is stored in the shared user info, and the city and district are
 * reported through the finishLocation callback. On the fix path the callback runs even when no
 * city is found, with empty strings, so a waiting screen is answered.
 */
#include "ui/LocationManager.h"

#include "session/QVBUserInfo.h"

#include <QDebug>

namespace {
void storeCoordinate(const LocationManager::Coordinate& coordinate) {
    QVBUserInfo::shareUserInfos()->setLocationCoordinate({coordinate.latitude, coordinate.longitude});
}
} // namespace

LocationManager::LocationManager(QObject* parent)
    : QObject(parent)
    , m_gdLocationManager(new kit::LocationService(this)) {}

LocationManager* LocationManager::sharedLocationManager() {
    // Created on the first call and never deleted; C++11 makes a function-local static's
    // initialisation thread-safe.
    static LocationManager* shared = new LocationManager;
    return shared;
}

void LocationManager::startLocationWithGDManager() {
    m_gdLocationManager->setDesiredAccuracy(100);
    m_gdLocationManager->requestLocation(
        true, [this](const auto& location, const auto& reGeocode, const auto& error) {
            handleFix(location, reGeocode, error);
        });
}

void LocationManager::handleFix(const std::optional<Coordinate>& location,
                                const std::optional<kit::LocationService::ReGeocode>& reGeocode,
                                const std::optional<kit::LocationService::Error>& error) {
    // Stored before anything else, so a fix without a position writes a default Coordinate.
    storeCoordinate(location.value_or(Coordinate{}));
    if (error) {
        qInfo().nospace() << "locError:{" << error->code << " - " << error->description << "};";
        // Only a locate failure gets the fixed city name; other errors fall through to the address
        // check below.
        if (error->code == kit::LocationService::kErrorLocateFailed) {
            callFinishLocation(QStringLiteral("成都市"),
                               reGeocode ? reGeocode->district : QString());
            return;
        }
    }
    // The position and the address stay out of the log: they say where the customer is.
    if (!reGeocode) {
        // Still answered, with no city, so that a screen showing "正在定位..." moves on.
        callFinishLocation(QString(), QString());
        return;
    }
    // The city is kept only from a successful geocode; every other outcome leaves the previous
    // one.
    m_currentCity = reGeocode->city;
    callFinishLocation(reGeocode->city, reGeocode->district);
}

void LocationManager::callFinishLocation(const QString& city, const QString& district) {
    // With no callback set, results are dropped.
    if (m_finishLocation)
        m_finishLocation(city, district);
}

void LocationManager::startLocation() {
    // Clearing the flag lets the next update that has a locality report again.
    m_stopedUpdateLocation = false;
}

void LocationManager::locationManagerDidUpdateLocations(const Coordinate& coordinate,
                                                        const std::optional<Placemark>& placemark) {
    // Stored even after stopping, so the coordinate keeps following updates while the city stays
    // fixed.
    storeCoordinate(coordinate);
    if (m_stopedUpdateLocation)
        return;
    m_currentLocation = coordinate;
    if (!placemark || placemark->locality.isEmpty())
        return;
    // Set before the callback, so only the first placemark with a locality reports until
    // startLocation runs.
    m_stopedUpdateLocation = true;
    m_currentCity = placemark->locality;
    // Joined with no separator: the area, locality and sub-locality names run together.
    m_location = placemark->administrativeArea + placemark->locality + placemark->subLocality;
    m_areaName = placemark->subLocality;
    callFinishLocation(placemark->locality, m_areaName);
}

void LocationManager::locationManagerDidFailWithError() {
    callFinishLocation(QString(), QString());
}
