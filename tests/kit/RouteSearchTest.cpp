/*
 * Tests driving route search against a local peer set as routeServiceUrl. It covers the request
 * fields, the parsed paths and steps, and that each failure reaches the delegate's error callback
 * exactly once. That includes answers over the transport's size limit, whose error text must match
 * the transport's own. The fixture saves and restores the application configuration around every
 * test. Reports arrive asynchronously, so tests wait for them.
 */
#include "kit/map/RouteSearch.h"
#include "kit/network/HttpTransport.h"
#include "kit/screens/Application.h"
#include "kit/services/MapServices.h"

#include "support/ApiPeer.h"
#include "support/Harness.h"
#include "support/HeldAnswer.h"
#include "support/UnmeasuredPeer.h"

#include <QJsonArray>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <optional>

using namespace kit;

namespace {

// Counts answers and keeps the last response; errors keeps each error text, so reports is the
// total number of calls to either callback.
class RecordingSearchDelegate : public RouteSearchDelegate {
public:
    void onRouteSearchDone(const DrivingRouteRequest&,
                           const RouteSearchResponse& response) override {
        ++answers;
        last = response;
    }
    void didFailWithError(const DrivingRouteRequest&, const QString& error) override {
        errors << error;
    }
    int reports() const { return answers + int(errors.size()); }

    int answers = 0;
    std::optional<RouteSearchResponse> last;
    QStringList errors;
};

class RouteSearchTest : public ::testing::Test {
protected:
    // Points the configuration at the peer before any search; TearDown puts the saved copy back so
    // later tests see the original service address.
    void SetUp() override {
        saved = Application::configuration();
        useService(peer.url("/route/driving"));
        search.setDelegate(&delegate);
    }
    void TearDown() override { Application::setConfiguration(saved); }
    void useService(const QString& url) {
        QJsonObject config = Application::configuration();
        config.insert("routeServiceUrl", url);
        Application::setConfiguration(config);
    }
    // The third field set to true asks for extensions=all and false for base, as the first test
    // checks.
    void searchOnce() {
        search.drivingRouteSearch({{30.6, 104.0}, {30.65742, 104.06584}, true});
        ASSERT_TRUE(support::waitFor([&] { return delegate.reports() > 0; }));
    }

    QJsonObject saved;
    support::ApiPeer peer;
    RecordingSearchDelegate delegate;
    RouteSearch search;
};

// Nests the steps as route.paths[0].steps, the shape the search reads.
QJsonObject answerWithSteps(const QJsonArray& steps) {
    return {{"route", QJsonObject{{"paths", QJsonArray{QJsonObject{{"steps", steps}}}}}}};
}

} // namespace

TEST_F(RouteSearchTest, AsksTheServiceAndAnswersWithItsPathsAndSteps) {
    peer.replyJson("/route/driving",
                   answerWithSteps({QJsonObject{{"polyline", "104.0,30.6;104.01,30.61"},
                                                {"instruction", "向东行驶100米"}},
                                    QJsonObject{{"polyline", "104.01,30.61;104.06584,30.65742"},
                                                {"instruction", "右转"}}}));
    searchOnce();
    ASSERT_EQ(delegate.answers, 1);
    ASSERT_TRUE(delegate.last->route);
    const Route& route = *delegate.last->route;
    ASSERT_EQ(route.paths.size(), 1);
    ASSERT_EQ(route.paths[0].steps.size(), 2);
    EXPECT_EQ(route.paths[0].steps[0].polyline, "104.0,30.6;104.01,30.61");
    EXPECT_EQ(route.paths[0].steps[0].instruction, "向东行驶100米");
    EXPECT_EQ(route.paths[0].steps[1].instruction, "右转");
    EXPECT_EQ(route.origin, (Coordinate{30.6, 104.0}));

    // Coordinates are sent as longitude,latitude with six decimals, so latitude 30.6 and longitude
    // 104.0 become "104.000000,30.600000"; with no key set, the form has no key field.
    const auto requests = peer.requestsTo("/route/driving");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].form.value("origin"), "104.000000,30.600000");
    EXPECT_EQ(requests[0].form.value("destination"), "104.065840,30.657420");
    EXPECT_EQ(requests[0].form.value("extensions"), "all");
    EXPECT_FALSE(requests[0].form.contains("key"));

    // The key is cleared right after the search so later tests do not send it.
    MapServices::setRouteSearchKey("0a1b2c3d");
    search.drivingRouteSearch({{30.6, 104.0}, {30.65742, 104.06584}, false});
    ASSERT_TRUE(support::waitFor([&] { return delegate.answers == 2; }));
    MapServices::setRouteSearchKey({});
    EXPECT_EQ(peer.requestsTo("/route/driving").at(1).form.value("key"), "0a1b2c3d");
    EXPECT_EQ(peer.requestsTo("/route/driving").at(1).form.value("extensions"), "base");
}

// An empty route object gives a route with no paths, and a null route gives an answer without a
// route; both count as answers, not errors.
TEST_F(RouteSearchTest, ReadableAnswersWithoutPathsOrRoute) {
    peer.replyJson("/route/driving", QJsonObject{{"route", QJsonObject{}}});
    searchOnce();
    ASSERT_TRUE(delegate.last->route);
    EXPECT_TRUE(delegate.last->route->paths.isEmpty());

    peer.replyJson("/route/driving", QJsonObject{{"route", QJsonValue::Null}});
    // Resetting the delegate makes the counts start from zero for the second search.
    delegate = {};
    searchOnce();
    EXPECT_EQ(delegate.answers, 1);
    EXPECT_FALSE(delegate.last->route);
}

// A 500 status, an HTML body, a JSON array and a dropped connection must each give exactly one
// error and no answer.
TEST_F(RouteSearchTest, FailuresAreReportedOnce) {
    struct Case {
        const char* name;
        support::ApiPeer::Reply reply;
    };
    const Case cases[] = {
        {"server error", {500, "{}"}},
        {"unreadable", {200, "<html>busy</html>", "text/html"}},
        {"not an object", {200, "[1,2]"}},
        {"dropped", {200, "", "application/json", 0, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer.on("/route/driving", [reply = c.reply](const auto&) { return reply; });
        delegate = {};
        searchOnce();
        EXPECT_EQ(delegate.answers, 0);
        EXPECT_EQ(delegate.errors.size(), 1);
    }
}

// The service's answer is read whole, so it is held to the transport's limit, and fails in the
// transport's words: told by its length, by an error status, or found out only while it arrives.
TEST_F(RouteSearchTest, AnAnswerOverTheSizeLimitFailsAsATransportAnswerDoes) {
    // Puts the transport's size limit back even when an assertion ends the test early.
    const auto restore = qScopeGuard([saved = HttpTransport::maximumResponseSize()] {
        HttpTransport::setMaximumResponseSize(saved);
    });
    HttpTransport::setMaximumResponseSize(1024 * 1024);
    // A readable route but for its length, which the padding makes exactly size bytes.
    const auto routeAnswer = [](qsizetype size) {
        QByteArray body = R"({"route":{"paths":[]},"padding":")";
        body += QByteArray(size - body.size() - 2, 'x') + R"("})";
        return body;
    };
    const QByteArray big = routeAnswer(2 * 1024 * 1024);
    peer.on("/big", [&](const auto&) { return support::ApiPeer::Reply{200, big}; });
    peer.on("/bigError", [&](const auto&) { return support::ApiPeer::Reply{500, big}; });
    support::UnmeasuredPeer unmeasured(big);
    // The 2 MiB answer comes with a 200 status, with a 500 status, and from the unmeasured peer.
    for (const QString& url : {peer.url("big"), peer.url("bigError"), unmeasured.url("big")}) {
        SCOPED_TRACE(url.toStdString());
        useService(url);
        delegate = {};
        searchOnce();
        support::waitForNetworkIdle();
        EXPECT_EQ(delegate.answers, 0);
        ASSERT_EQ(delegate.errors.size(), 1);

        std::optional<HttpError> transportError;
        // A direct GET of the same address gives the transport's own ResponseTooLarge error, whose
        // description the delegate's text must equal.
        HttpTransport().GET(
            nullptr, url, {}, [](const HttpOperation&, const QByteArray&) {},
            [&](const HttpOperation&, const HttpError& error) { transportError = error; });
        ASSERT_TRUE(support::waitFor([&] { return transportError.has_value(); }));
        EXPECT_EQ(transportError->code, HttpError::ResponseTooLarge);
        EXPECT_EQ(delegate.errors.front(), transportError->description());
    }

    // An answer of exactly the limit is still read and parsed.
    const QByteArray fits = routeAnswer(1024 * 1024);
    peer.on("/fits", [&](const auto&) { return support::ApiPeer::Reply{200, fits}; });
    useService(peer.url("fits"));
    delegate = {};
    searchOnce();
    EXPECT_EQ(delegate.answers, 1);
    EXPECT_TRUE(delegate.errors.isEmpty());
}

// Without a peer: a peer that is never asked can be stopped before it listens, and then it
// never stops.
TEST(RouteSearch, NoServiceConfiguredIsAFailureReportedLater) {
    // An empty service address must fail, reported after the call returns and only once; the
    // configuration is restored at the end.
    const QJsonObject saved = Application::configuration();
    QJsonObject config = saved;
    config.insert("routeServiceUrl", "");
    Application::setConfiguration(config);
    RecordingSearchDelegate delegate;
    RouteSearch search;
    search.setDelegate(&delegate);
    search.drivingRouteSearch({{30.6, 104.0}, {30.65742, 104.06584}, false});
    EXPECT_EQ(delegate.reports(), 0); // never inside the call
    EXPECT_TRUE(support::waitFor([&] { return delegate.reports() > 0; }));
    EXPECT_EQ(delegate.errors.size(), 1);
    Application::setConfiguration(saved);
}

// The answer is held until the search's scope has ended, and the delegate outlives the search, so
// it must receive nothing once the answer is released.
TEST_F(RouteSearchTest, ASearchDestroyedWhileAskingReportsNothing) {
    support::ApiPeer::Reply route;
    route.body = R"({"route":{"paths":[]}})";
    HeldAnswer answer; // until the search is gone, however slow the machine
    peer.on("/route/driving", answer.handler(route));
    RecordingSearchDelegate late;
    {
        RouteSearch doomed;
        doomed.setDelegate(&late);
        doomed.drivingRouteSearch({{30.6, 104.0}, {30.65742, 104.06584}, true});
        ASSERT_TRUE(support::waitFor([&] { return !peer.requests().empty(); }));
    }
    answer.release();
    support::waitForNetworkIdle();
    EXPECT_EQ(late.reports(), 0);
}
