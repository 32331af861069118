#pragma once

#include <QString>

namespace kit {

// The API keys of the map, location and route-search services. The services read them when
// they are made.
class MapServices {
public:
    static void setMapKey(const QString& key);
    static void setLocationKey(const QString& key);
    static void setRouteSearchKey(const QString& key);
    static QString mapKey();
    static QString locationKey();
    static QString routeSearchKey();
    static void reset();
};

} // namespace kit
