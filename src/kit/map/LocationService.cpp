/*
 * Builds one location answer from the deployment's configuration, lets a process-wide test
 * override trim it or add an error, and hands the result to the completion through post() instead
 * of calling it directly. The test override sits in a function-local static shared by every
 * LocationService, and it stays until setTestAnswer is given nullopt.
 */
#include "kit/map/LocationService.h"

#include "kit/core/Clock.h"
#include "kit/screens/Application.h"

#include <QJsonValue>

namespace kit {

namespace {
std::optional<LocationService::TestAnswer>& testAnswer() {
    static std::optional<LocationService::TestAnswer> answer;
    return answer;
}

// A JSON number is taken as it is. Otherwise the value's text must parse as a double: "52.5"
// works, while a missing key or non-numeric text gives nullopt.
std::optional<double> configuredNumber(const char* key) {
    const QJsonValue value = Application::configuration().value(QLatin1String(key));
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    const double number = value.toString().toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}
} // namespace

LocationService::LocationService(QObject* parent)
    : QObject(parent) {}

void LocationService::setTestAnswer(const std::optional<TestAnswer>& answer) {
    testAnswer() = answer;
}

void LocationService::requestLocation(bool withReGeocode, Completion completion) {
    std::optional<Coordinate> location;
    std::optional<ReGeocode> reGeocode;
    std::optional<Error> error;

    const std::optional<double> latitude = configuredNumber("defaultLatitude");
    const std::optional<double> longitude = configuredNumber("defaultLongitude");
    if (latitude && longitude)
        location = Coordinate{*latitude, *longitude};
    else
        error = Error{kErrorLocateFailed, QStringLiteral("Location unavailable")};
    if (location && withReGeocode) {
        const QString city = Application::setting(QStringLiteral("defaultCity"));
        if (!city.isEmpty())
            reGeocode = ReGeocode{city, Application::setting(QStringLiteral("defaultDistrict"))};
    }

    // Applied last, so an errorCode replaces any configuration error. Code 7 gives "Test error 7",
    // and a location left in place still arrives alongside it.
    if (const auto& answer = testAnswer()) {
        if (!answer->withLocation)
            location.reset();
        if (!answer->withReGeocode)
            reGeocode.reset();
        if (answer->errorCode)
            error =
                Error{*answer->errorCode, QStringLiteral("Test error %1").arg(*answer->errorCode)};
    }

    // Everything is captured by value, so later configuration or test changes do not alter this
    // answer.
    post(this, [completion = std::move(completion), location, reGeocode, error] {
        if (completion)
            completion(location, reGeocode, error);
    });
}

} // namespace kit
