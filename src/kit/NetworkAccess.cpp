/*
 * Makes network access managers through a factory that can be replaced; when no factory is set, it
 * makes a plain QNetworkAccessManager with the given parent.
 */
#include "kit/NetworkAccess.h"

#include <QNetworkAccessManager>

namespace kit {

namespace {

NetworkAccess::Factory& factory() {
    static NetworkAccess::Factory instance;
    return instance;
}

} // namespace

QNetworkAccessManager* NetworkAccess::create(QObject* parent) {
    // An unset factory tests false and falls through to the default manager.
    if (const Factory& make = factory())
        return make(parent);
    return new QNetworkAccessManager(parent);
}

void NetworkAccess::setFactory(Factory factory) {
    kit::factory() = std::move(factory);
}

} // namespace kit
