#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace sandbox {

// A driving route along a street grid: alternate east-west and north-south legs from the
// origin to the destination, in the shape of the route search's extended answer.
class RouteMaker {
public:
    struct Coordinate {
        double lon = 0;
        double lat = 0;
    };
    // "lon,lat", or nothing when the text is not a valid coordinate.
    static std::optional<Coordinate> parse(const QString& text);
    // {"route": {"origin", "destination", "paths": [{"distance", "duration", "steps": [...]}]}}
    static QJsonObject route(Coordinate origin, Coordinate destination);
};

} // namespace sandbox
