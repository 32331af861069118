/*
 * Builds a made-up driving route between two coordinates. Its legs alternate east-west and
 * north-south, splitting the change in longitude and latitude evenly among them, and the last leg
 * is snapped onto the destination. Each leg gets a street name picked from a fixed list by a seed
 * taken from the endpoints, four polyline points, a rounded length and a turn instruction. The
 * total distance and a duration at 8 metres a second close the answer.
 */
#include "RouteMaker.h"

#include "MerchantApi.h"
#include "kit/map/Coordinate.h"

#include <QJsonArray>
#include <QStringList>

#include <cmath>

namespace sandbox {

namespace {

QString text(RouteMaker::Coordinate c) {
    return QStringLiteral("%1,%2").arg(c.lon, 0, 'f', 6).arg(c.lat, 0, 'f', 6);
}

double metres(RouteMaker::Coordinate a, RouteMaker::Coordinate b) {
    return MerchantApi::metresBetween(a.lat, a.lon, b.lat, b.lon);
}

const char* const streets[] = {"人民路", "建设路", "解放路", "中山路", "和平街",
                               "新华路", "青年路", "光明路", "东风路", "文化路"};

} // namespace

// Exactly one comma is accepted, so "lon,lat,alt" or a bare number fails, though each half may
// carry spaces; kit::Coordinate takes latitude first.
std::optional<RouteMaker::Coordinate> RouteMaker::parse(const QString& text) {
    const QStringList parts = text.split(',');
    if (parts.size() != 2)
        return std::nullopt;
    bool okLon = false, okLat = false;
    const Coordinate c{parts[0].trimmed().toDouble(&okLon), parts[1].trimmed().toDouble(&okLat)};
    if (!okLon || !okLat || !kit::Coordinate{c.lat, c.lon}.isValid())
        return std::nullopt;
    return c;
}

QJsonObject RouteMaker::route(Coordinate origin, Coordinate destination) {
    const double total = metres(origin, destination);
    // Longer trips turn more often, within 4 to 10 steps.
    const int stepCount = int(std::clamp(4.0 + total / 3000.0, 4.0, 10.0));
    const int eastLegs = (stepCount + 1) / 2;
    const int northLegs = stepCount / 2;
    const double dLon = (destination.lon - origin.lon) / eastLegs;
    const double dLat = (destination.lat - origin.lat) / northLegs;
    // The same endpoints always give the same seed, and so the same street names.
    const unsigned seed = unsigned(std::abs(origin.lon * 1000 + destination.lat * 1000));

    QJsonArray steps;
    Coordinate at = origin;
    double distance = 0;
    for (int i = 0; i < stepCount; ++i) {
        const bool eastWest = i % 2 == 0;
        Coordinate next = at;
        if (eastWest)
            next.lon += dLon;
        else
            next.lat += dLat;
        // Snapping the last leg absorbs whatever the repeated floating-point additions left over.
        if (i == stepCount - 1)
            next = destination;
        // A few points along each leg, as a real route's polylines carry.
        QStringList points;
        for (int k = 0; k <= 3; ++k) {
            const double t = k / 3.0;
            points << text({at.lon + (next.lon - at.lon) * t, at.lat + (next.lat - at.lat) * t});
        }
        const double legMetres = metres(at, next);
        distance += legMetres;
        const QString heading = eastWest
                                    ? (dLon >= 0 ? QStringLiteral("东") : QStringLiteral("西"))
                                    : (dLat >= 0 ? QStringLiteral("北") : QStringLiteral("南"));
        const QString street =
            QString::fromUtf8(streets[(seed + unsigned(i)) % std::size(streets)]);
        QString instruction =
            QStringLiteral("沿%1向%2行驶%3米").arg(street, heading).arg(qRound(legMetres));
        if (i == stepCount - 1) {
            instruction += QStringLiteral("，到达目的地");
        } else {
            // Heading east then turning north is a left turn; heading north then east, a right.
            const double cross = eastWest ? dLon * dLat : -dLat * dLon;
            instruction += cross > 0   ? QStringLiteral("，左转")
                           : cross < 0 ? QStringLiteral("，右转")
                                       : QStringLiteral("，直行");
        }
        steps.append(QJsonObject{{"instruction", instruction},
                                 {"road", street},
                                 {"distance", QString::number(qRound(legMetres))},
                                 {"polyline", points.join(';')}});
        at = next;
    }
    // 8 metres a second, so 4000 m shows a duration of 500.
    const QJsonObject path{{"distance", QString::number(qRound(distance))},
                           {"duration", QString::number(qRound(distance / 8.0))},
                           {"steps", steps}};
    return QJsonObject{{"status", "1"},
                       {"info", "OK"},
                       {"route", QJsonObject{{"origin", text(origin)},
                                             {"destination", text(destination)},
                                             {"paths", QJsonArray{path}}}}};
}

} // namespace sandbox
