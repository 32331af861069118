#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace kit {

// One location fix with reverse geocoding. There is no positioning hardware on a desktop, so the
// fix is the position the deployment configures ("defaultLatitude", "defaultLongitude",
// "defaultCity", "defaultDistrict"); without one the request fails with kErrorLocateFailed.
class LocationService : public QObject {
    Q_OBJECT
public:
    struct Coordinate {
        double latitude = 0;
        double longitude = 0;
    };
    struct ReGeocode {
        QString city;
        QString district;
    };
    struct Error {
        int code = 0;
        QString description;
    };
    using Completion = std::function<void(const std::optional<Coordinate>& location,
                                          const std::optional<ReGeocode>& reGeocode,
                                          const std::optional<Error>& error)>;

    static constexpr int kErrorLocateFailed = 2;

    explicit LocationService(QObject* parent = nullptr);

    void setDesiredAccuracy(double metres) { m_desiredAccuracy = metres; }
    double desiredAccuracy() const { return m_desiredAccuracy; }

    // The answer always arrives later, on the main thread, and not after this service is gone.
    void requestLocation(bool withReGeocode, Completion completion);

    // Tests make the next answers fail with a code, or come without a place name.
    struct TestAnswer {
        std::optional<int> errorCode;
        bool withLocation = true;
        bool withReGeocode = true;
    };
    static void setTestAnswer(const std::optional<TestAnswer>& answer);

private:
    double m_desiredAccuracy = 100;
};

} // namespace kit
