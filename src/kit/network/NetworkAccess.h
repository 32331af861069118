#pragma once

#include <QList>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QObject;

namespace kit {

// Where every network manager of the app comes from (requests, pictures, web pages, routes), so
// that one stand-in network can take the place of the real one for all of them: the fuzz targets
// answer every request from their input this way, without a socket.
class NetworkAccess {
public:
    using Factory = std::function<QNetworkAccessManager*(QObject* parent)>;

    static QNetworkAccessManager* create(QObject* parent);
    // Managers made from now on come from the factory; an empty one brings back Qt's own. Install
    // it before the first request: the request layer keeps the manager it made first.
    static void setFactory(Factory factory);
    // The requests of every manager made here that still wait for their answer: what the tests
    // wait on to know the app has heard every answer, whichever part of it asked.
    static QList<QNetworkReply*> repliesInFlight();
    // Stops a reply still on its way. One that has already failed is left alone: its error is
    // set and its finished signal is on its way, and an abort then would report a second error.
    static void abortIfRunning(QNetworkReply* reply);
};

} // namespace kit
