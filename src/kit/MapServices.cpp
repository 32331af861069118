/*
 * Holds one process-wide API key string, empty until setApiKey is called.
 */
#include "kit/MapServices.h"

namespace kit {

namespace {
QString& storedKey() {
    static QString key;
    return key;
}
} // namespace

QString MapServices::apiKey() {
    return storedKey();
}

void MapServices::setApiKey(const QString& key) {
    storedKey() = key;
}

} // namespace kit
