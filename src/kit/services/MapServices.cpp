/*
 * Keeps the three service keys in one function-local struct made on first use. Each setter and
 * getter touches one field, and reset() empties all three.
 */
#include "kit/services/MapServices.h"

namespace kit {

namespace {
struct Keys {
    QString map;
    QString location;
    QString routeSearch;
};
Keys& keys() {
    static Keys values;
    return values;
}
} // namespace

void MapServices::setMapKey(const QString& key) {
    keys().map = key;
}
void MapServices::setLocationKey(const QString& key) {
    keys().location = key;
}
void MapServices::setRouteSearchKey(const QString& key) {
    keys().routeSearch = key;
}
QString MapServices::mapKey() {
    return keys().map;
}
QString MapServices::locationKey() {
    return keys().location;
}
QString MapServices::routeSearchKey() {
    return keys().routeSearch;
}
void MapServices::reset() {
    keys() = Keys();
}

} // namespace kit
