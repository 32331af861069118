/*
 * Makes every network manager through one replaceable factory and keeps a guarded pointer to each,
 * so that the replies still running on all of them can be gathered in one list; a manager
 * destroyed elsewhere simply drops out.
 */
#include "kit/network/NetworkAccess.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <vector>

namespace kit {

namespace {

NetworkAccess::Factory& factory() {
    // Built on first use and kept for the program's life, empty until setFactory fills it.
    static NetworkAccess::Factory instance;
    return instance;
}

std::vector<QPointer<QNetworkAccessManager>>& made() {
    static std::vector<QPointer<QNetworkAccessManager>> managers;
    return managers;
}

} // namespace

QNetworkAccessManager* NetworkAccess::create(QObject* parent) {
    const Factory& make = factory();
    QNetworkAccessManager* manager = make ? make(parent) : new QNetworkAccessManager(parent);
    // Destroyed managers are pruned at each creation, so the list holds only live ones plus the
    // newest.
    std::erase_if(made(), [](const QPointer<QNetworkAccessManager>& m) { return m.isNull(); });
    made().emplace_back(manager);
    return manager;
}

QList<QNetworkReply*> NetworkAccess::repliesInFlight() {
    QList<QNetworkReply*> out;
    for (const QPointer<QNetworkAccessManager>& manager : made()) {
        if (!manager)
            continue;
        // Replies are found as children of their manager; a finished one is skipped.
        for (QNetworkReply* reply : manager->findChildren<QNetworkReply*>())
            if (reply->isRunning())
                out.append(reply);
    }
    return out;
}

void NetworkAccess::abortIfRunning(QNetworkReply* reply) {
    if (reply && reply->isRunning() && reply->error() == QNetworkReply::NoError)
        reply->abort();
}

void NetworkAccess::setFactory(Factory factory) {
    kit::factory() = std::move(factory);
}

} // namespace kit
