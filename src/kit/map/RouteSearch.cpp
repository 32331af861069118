/*
 * Sends one HTTP GET per driving-route request to the configured service and reports each outcome
 * to the delegate. drivingRouteSearch checks the setting, builds the query and keeps the reply in
 * m_pending. The reply's finished handler removes it from m_pending, maps transport errors through
 * HttpTransport::errorOf, parses the body with parseAnswer and stamps the request's endpoints on
 * the route. The destructor aborts whatever is still pending without reporting it.
 */
#include "kit/map/RouteSearch.h"

#include "kit/core/Clock.h"
#include "kit/network/HttpTransport.h"
#include "kit/network/NetworkAccess.h"
#include "kit/screens/Application.h"
#include "kit/services/MapServices.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace kit {

namespace {

// A service that never answers must not leave the request open for ever.
constexpr int kTimeoutMs = 20000;

// Puts longitude first with six decimals: latitude 39.9, longitude 116.3 gives
// "116.300000,39.900000".
QString coordinateText(Coordinate c) {
    return QString::asprintf("%.6f,%.6f", c.longitude, c.latitude);
}

} // namespace

RouteSearch::RouteSearch(QObject* parent)
    : QObject(parent)
    , m_network(NetworkAccess::create(this)) {}

// The delegate is cleared and each reply disconnected before its abort, so an abort that emits
// finished reaches no handler and nothing is reported after destruction.
RouteSearch::~RouteSearch() {
    m_delegate = nullptr;
    for (QNetworkReply* reply : std::as_const(m_pending)) {
        reply->disconnect(this);
        NetworkAccess::abortIfRunning(reply);
        delete reply;
    }
}

void RouteSearch::fail(const DrivingRouteRequest& request, const QString& error) {
    if (m_delegate)
        m_delegate->didFailWithError(request, error);
}

void RouteSearch::drivingRouteSearch(const DrivingRouteRequest& request) {
    const QUrl base(Application::setting(QStringLiteral("routeServiceUrl")));
    if (base.isEmpty() || !base.isValid() ||
        (base.scheme() != u"http" && base.scheme() != u"https")) {
        // Reported after the caller returns, as a network failure would be.
        post(this, [this, request] { fail(request, QStringLiteral("no route service")); });
        return;
    }
    QUrl url = base;
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("origin"), coordinateText(request.origin));
    query.addQueryItem(QStringLiteral("destination"), coordinateText(request.destination));
    query.addQueryItem(QStringLiteral("extensions"),
                       request.requireExtension ? QStringLiteral("all") : QStringLiteral("base"));
    if (!MapServices::routeSearchKey().isEmpty())
        query.addQueryItem(QStringLiteral("key"), MapServices::routeSearchKey());
    url.setQuery(query);
    QNetworkRequest httpRequest(url);
    httpRequest.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = m_network->get(httpRequest);
    // The answer is read whole: the service is held to the limit of every other answer.
    HttpTransport::limitResponseSize(reply);
    m_pending.append(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, request] {
        // Removed first, so the destructor never deletes a reply that is already scheduled for
        // deletion.
        m_pending.removeOne(reply);
        reply->deleteLater();
        // An empty body is passed, so a failure's error carries no body; an answer refused for its
        // size fails here as ResponseTooLarge.
        if (const std::optional<HttpError> error = HttpTransport::errorOf(reply, {})) {
            fail(request, error->description());
            return;
        }
        RouteSearchResponse response;
        if (!parseAnswer(reply->readAll(), &response)) {
            fail(request, QStringLiteral("unreadable route answer"));
            return;
        }
        // The parsed route is shared as const and has no endpoints of its own, so a copy is made
        // and given the request's origin and destination.
        if (response.route) {
            auto route = std::make_shared<Route>(*response.route);
            route->origin = request.origin;
            route->destination = request.destination;
            response.route = std::move(route);
        }
        if (m_delegate)
            m_delegate->onRouteSearchDone(request, response);
    });
}

bool RouteSearch::parseAnswer(const QByteArray& body, RouteSearchResponse* response) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    // A missing or non-object "route" is a readable answer without a route; a route object with no
    // "paths" array yields a Route with no paths, not none.
    const QJsonValue routeValue = document.object().value(QStringLiteral("route"));
    if (!routeValue.isObject()) {
        response->route.reset();
        return true;
    }
    auto route = std::make_shared<Route>();
    for (const QJsonValue& pathValue :
         routeValue.toObject().value(QStringLiteral("paths")).toArray()) {
        RoutePath path;
        for (const QJsonValue& stepValue :
             pathValue.toObject().value(QStringLiteral("steps")).toArray()) {
            // Missing fields read as empty strings, so a step is never dropped for lacking a
            // polyline or an instruction.
            const QJsonObject step = stepValue.toObject();
            path.steps.append({step.value(QStringLiteral("polyline")).toString(),
                               step.value(QStringLiteral("instruction")).toString()});
        }
        route->paths.append(std::move(path));
    }
    response->route = std::move(route);
    return true;
}

} // namespace kit
