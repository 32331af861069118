#pragma once

#include "kit/map/Coordinate.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace kit {

// One step of a path: its line as the vendor's coordinate text, longitude first
// ("lon,lat;lon,lat;..."), and what the driver is told to do there.
struct RouteStep {
    QString polyline;
    QString instruction;
};

struct RoutePath {
    QList<RouteStep> steps;
};

// The parts of a transit plan. The driving search does not return them; they are the vendor's
// vocabulary, kept so route drawing can speak it.
struct RouteWalking {
    QList<RouteStep> steps;
    Coordinate destination;
};

struct RouteBusLine {
    QString polyline;
    QString name;
};

struct RouteSegment {
    std::optional<RouteWalking> walking;
    QList<RouteBusLine> buslines;
};

struct RouteTransit {
    QList<RouteSegment> segments;
};

struct Route {
    Coordinate origin;
    Coordinate destination;
    QList<RoutePath> paths;
};

struct DrivingRouteRequest {
    Coordinate origin;
    Coordinate destination;
    // Asks the service for the extended answer (steps with their full details).
    bool requireExtension = false;
};

// An answer of the service; route is none when the service found no route.
struct RouteSearchResponse {
    std::shared_ptr<const Route> route;
};

class RouteSearchDelegate {
public:
    virtual ~RouteSearchDelegate() = default;
    virtual void onRouteSearchDone(const DrivingRouteRequest&, const RouteSearchResponse&) {}
    virtual void didFailWithError(const DrivingRouteRequest&, const QString& /*error*/) {}
};

// The driving route search. It asks the service at the setting "routeServiceUrl" with
//   GET <routeServiceUrl>?origin=<lon>,<lat>&destination=<lon>,<lat>&extensions=all|base
// (coordinates with six decimals; "all" when the extended answer is asked for; and key=<key>
// when MapServices holds one) and reads
//   {"route": {"paths": [{"steps": [{"polyline": "116.3,39.9;116.4,39.95",
//                                    "instruction": "..."}]}]}}
// A readable answer without "route" (or with "route": null) is an answer without a route. No
// service configured, a failed request, a status other than 2xx, an answer longer than
// HttpTransport::maximumResponseSize() or one that is not a JSON object is a failure; a failed
// request is told in the words of HttpTransport's error. Every report arrives on the main thread,
// once per request.
class RouteSearch : public QObject {
    Q_OBJECT
public:
    explicit RouteSearch(QObject* parent = nullptr);
    ~RouteSearch() override;

    RouteSearchDelegate* delegate() const { return m_delegate; }
    void setDelegate(RouteSearchDelegate* delegate) { m_delegate = delegate; }

    void drivingRouteSearch(const DrivingRouteRequest& request);

    // Reads an answer body; false when it is not readable.
    static bool parseAnswer(const QByteArray& body, RouteSearchResponse* response);

private:
    void fail(const DrivingRouteRequest& request, const QString& error);

    RouteSearchDelegate* m_delegate = nullptr;
    QNetworkAccessManager* m_network = nullptr;
    QList<QNetworkReply*> m_pending;
};

} // namespace kit
