#pragma once

#include "kit/map/LocationService.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Finds the customer's city for the home screen and keeps the coordinate for merchant distances.
class LocationManager : public QObject {
    Q_OBJECT
public:
    using Coordinate = kit::LocationService::Coordinate;
    using FinishLocation = std::function<void(const QString& city, const QString& district)>;

    static LocationManager* sharedLocationManager();

    // One fix with reverse geocoding; the city goes to finishLocation.
    void startLocationWithGDManager();

    // The platform's own location path. Nothing starts it; it is kept so a positioning source
    // can feed it: each update brings the coordinate and the first place found for it.
    struct Placemark {
        QString administrativeArea;
        QString locality;
        QString subLocality;
    };
    void startLocation();
    void locationManagerDidUpdateLocations(const Coordinate& coordinate,
                                           const std::optional<Placemark>& placemark);
    void locationManagerDidFailWithError();

    kit::LocationService* gdLocationManager() const { return m_gdLocationManager; }
    std::optional<Coordinate> currentLocation() const { return m_currentLocation; }
    QString areaName() const { return m_areaName; }
    void setAreaName(const QString& value) { m_areaName = value; }
    QString currentCity() const { return m_currentCity; }
    void setCurrentCity(const QString& value) { m_currentCity = value; }
    QString location() const { return m_location; }
    void setLocation(const QString& value) { m_location = value; }
    bool stopedUpdateLocation() const { return m_stopedUpdateLocation; }
    void setStopedUpdateLocation(bool value) { m_stopedUpdateLocation = value; }
    FinishLocation finishLocation() const { return m_finishLocation; }
    void setFinishLocation(FinishLocation value) { m_finishLocation = std::move(value); }

    // Not for the app: tests make their own instances.
    explicit LocationManager(QObject* parent = nullptr);

private:
    void handleFix(const std::optional<Coordinate>& location,
                   const std::optional<kit::LocationService::ReGeocode>& reGeocode,
                   const std::optional<kit::LocationService::Error>& error);
    void callFinishLocation(const QString& city, const QString& district);

    kit::LocationService* m_gdLocationManager = nullptr;
    std::optional<Coordinate> m_currentLocation;
    QString m_areaName;
    QString m_currentCity;
    QString m_location;
    bool m_stopedUpdateLocation = false;
    FinishLocation m_finishLocation;
};
