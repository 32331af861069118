/*
 * Sets up the network tests: SetUp makes an ApiPeer the API server, writes appKey and appSecret
 * into the application configuration and shows a window. TearDown restores the 30 s timeout and
 * advances the clock before the window and the peer go. request() wraps GET, POST and
 * POSTWithFullUrl into one Outcome, and answer() builds the peer handlers.
 */
#pragma once

#include "kit/network/HttpTransport.h"
#include "kit/network/ReachabilityMonitor.h"
#include "kit/screens/Application.h"
#include "kit/screens/Window.h"
#include "net/HttpClient.h"
#include "support/ApiPeer.h"
#include "support/Harness.h"

#include <QJsonObject>
#include <QNetworkAccessManager>

#include <memory>
#include <optional>

// A shown phone window, a peer as the API server, a fixed key and secret, the network reported
// reachable and the manual clock.
class NetTest : public support::ClockTest {
protected:
    // The callbacks write into this through a shared_ptr, so a late callback still finds it after
    // request() returns.
    struct Outcome {
        int successes = 0;
        int failures = 0;
        QJsonValue response;
        std::optional<kit::HttpError> error;
        int total() const { return successes + failures; }
    };

    void SetUp() override {
        support::ClockTest::SetUp();
        peer = std::make_unique<support::ApiPeer>();
        peer->useAsApiServer();
        QJsonObject config = kit::Application::configuration();
        config.insert(QStringLiteral("appKey"), QStringLiteral("12345678"));
        config.insert(QStringLiteral("appSecret"),
                      QStringLiteral("0123456789abcdef0123456789abcdef"));
        kit::Application::setConfiguration(config);
        window = std::make_unique<kit::Window>();
        window->show();
        // Runs queued work so the window is in place before a test starts.
        clock->flush();
    }

    void TearDown() override {
        // A test that shortens the timeout would otherwise leave it short for the tests after it.
        kit::HttpTransport::setDefaultTimeoutInterval(30);
        advance(5); // lets every toast close
        window.reset();
        peer.reset();
        support::ClockTest::TearDown();
    }

    // Sends through HttpClient and waits for the one callback; checks no second one comes.
    std::shared_ptr<Outcome> request(const QByteArray& method, const QString& path,
                                     const QVariantMap& parameters = {}) {
        auto outcome = std::make_shared<Outcome>();
        HttpSuccess ok = [outcome](const kit::HttpOperation&, const QJsonValue& response) {
            ++outcome->successes;
            outcome->response = response;
        };
        HttpFailure fail = [outcome](const kit::HttpOperation&, const kit::HttpError& error) {
            ++outcome->failures;
            outcome->error = error;
        };
        // POST to a path starting with http treats it as a full URL; GET always appends the path
        // to the base.
        if (method == "GET")
            HttpClient::GET(nullptr, path, parameters, ok, fail);
        else if (path.startsWith(QStringLiteral("http")))
            HttpClient::POSTWithFullUrl(nullptr, path, parameters, ok, fail);
        else
            HttpClient::POST(nullptr, path, parameters, ok, fail);
        EXPECT_TRUE(support::waitFor([&] { return outcome->total() > 0; }));
        // Waiting for the network to go idle before counting catches a second callback that comes
        // after the first.
        support::waitForNetworkIdle();
        EXPECT_EQ(outcome->total(), 1);
        return outcome;
    }

    // Texts visible in the window; these tests find toasts, dialog texts and buttons, and the
    // overlay's label among them.
    QStringList shown() { return support::visibleTexts(window.get()); }

    std::unique_ptr<support::ApiPeer> peer;
    std::unique_ptr<kit::Window> window;

private:
};

// Builds a handler that replies with the given status and body as text/plain, setting delaySeconds
// and dropConnection from delay and drop; the captured copies make each reply the same.
inline support::ApiPeer::Handler answer(int status, QByteArray body, double delay = 0,
                                        bool drop = false) {
    return [=](const support::ApiPeer::Request&) {
        support::ApiPeer::Reply reply;
        reply.status = status;
        reply.body = body;
        reply.contentType = "text/plain";
        reply.delaySeconds = delay;
        reply.dropConnection = drop;
        return reply;
    };
}
