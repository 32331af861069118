/*
 * Shared fixture for the detail screen tests. It provides a shown phone window whose content is a
 * navigation stack, a scripted API peer standing in as the server, and the manual clock of
 * ClockTest. SetUp makes the peer the API server and writes an app key and secret into the
 * application configuration before the window and navigation stack exist, then flushes the clock.
 * Tests push screens with push(), script answers through peer, and call waitForRequests() to block
 * until a path has seen enough requests and the network is idle.
 */
#pragma once

#include "kit/network/HttpTransport.h"
#include "kit/screens/Application.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/Window.h"
#include "support/ApiPeer.h"
#include "support/Harness.h"
#include "support/ScreenProbe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <memory>

// A shown phone window holding a navigation stack, a peer as the API server and the manual clock.
class DetailFixture : public support::ClockTest {
protected:
    void SetUp() override {
        support::ClockTest::SetUp();
        peer = std::make_unique<support::ApiPeer>();
        peer->useAsApiServer();
        QJsonObject config = kit::Application::configuration();
        config.insert(QStringLiteral("appKey"), QStringLiteral("12345678"));
        config.insert(QStringLiteral("appSecret"),
                      QStringLiteral("0123456789abcdef0123456789abcdef"));
        kit::Application::setConfiguration(config);
        window = std::make_unique<kit::Window>(windowSize());
        // The root is a probe screen that writes its events into log.
        navigation = new kit::NavigationController(new ScreenProbe(QStringLiteral("Home"), &log));
        window->setContent(navigation);
        window->show();
        // Flushing runs whatever the window and root screen scheduled when shown, before any test
        // step.
        clock->flush();
    }

    // The phone screen the test runs on.
    virtual QSize windowSize() const { return kit::Window::defaultSize(); }

    void TearDown() override {
        advance(5); // lets every toast close
        // The window and its screens go before the peer they may still be talking to.
        window.reset();
        peer.reset();
        support::ClockTest::TearDown();
    }

    template <class Screen> Screen* push(Screen* screen) {
        navigation->pushViewController(screen, true);
        // Gives the animated push 0.4 s of manual clock before the test looks at the screen.
        advance(0.4);
        return screen;
    }

    // Runs the event loop until the path has had that many requests, then until their answers
    // have been handled.
    bool waitForRequests(const QString& path, size_t count) {
        const bool ok = support::waitFor([&] { return peer->requestsTo(path).size() >= count; });
        // settle runs even when the wait failed; the result reports only whether the count was
        // reached.
        settle();
        return ok;
    }
    void settle() { support::waitForNetworkIdle(); }

    static QJsonObject comment(int id, const QString& content = QStringLiteral("好吃")) {
        return QJsonObject{{"commentId", id},
                           {"content", content},
                           {"createTime", "2016-08-0" + QString::number(id % 9 + 1)},
                           {"userNickName", "用户" + QString::number(id)}};
    }
    static QJsonArray comments(int first, int count) {
        QJsonArray list;
        // Ids run from first to first + count − 1, so consecutive calls can build pages whose ids
        // follow on.
        for (int i = 0; i < count; ++i)
            list.append(comment(first + i));
        return list;
    }
    // An envelope whose "data"."data" holds the list.
    void replyComments(const QJsonArray& list, const QString& code = QStringLiteral("0")) {
        peer->replyEnvelope(QStringLiteral("mch/comment"), QJsonObject{{"data", list}}, code);
    }

    // Every text currently visible in the window, used to check what a user would read.
    QStringList shown() const { return support::visibleTexts(window.get()); }

    QStringList log;
    std::unique_ptr<support::ApiPeer> peer;
    std::unique_ptr<kit::Window> window;
    kit::NavigationController* navigation = nullptr;

private:
};
