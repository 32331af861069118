#pragma once

#include <QString>

namespace kit {

// The one key that the map, the location service and the route search are given at start-up.
class MapServices {
public:
    static QString apiKey();
    static void setApiKey(const QString& key);
};

} // namespace kit
