#pragma once

#include "kit/screens/Application.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/StatusOverlay.h"
#include "kit/screens/Window.h"
#include "session/QVBUserInfo.h"
#include "support/ApiPeer.h"
#include "support/Harness.h"
#include "support/Pixels.h"
#include "support/ScreenProbe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <ostream>

inline std::ostream& operator<<(std::ostream& out, const QString& text) {
    return out << text.toStdString();
}
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text << '"';
}

// An answer envelope as the server sends it.
inline support::ApiPeer::Reply envelopeReply(const QJsonValue& data,
                                             const QString& code = QStringLiteral("0"),
                                             const QString& message = {}) {
    support::ApiPeer::Reply reply;
    reply.body = QJsonDocument(QJsonObject{{"code", code}, {"message", message}, {"data", data}})
                     .toJson(QJsonDocument::Compact);
    return reply;
}

// A shown phone window with a navigation stack over a probe screen, a peer as the API server,
// a logged-in session with the token "token-1" and the manual clock.
class AccountFixture : public support::ClockTest {
protected:
    void SetUp() override { setUpWindow(kit::Window::defaultSize()); }

    void setUpWindow(QSize size) {
        support::ClockTest::SetUp();
        peer = std::make_unique<support::ApiPeer>();
        peer->useAsApiServer();
        session()->setUserinfoWithdic(QJsonObject{});
        session()->setCurrentLogined(true);
        session()->setToken(QStringLiteral("token-1"));
        window = std::make_unique<kit::Window>(size);
        navigation = new kit::NavigationController(new ScreenProbe(QStringLiteral("Root"), &log));
        window->setContent(navigation);
        window->show();
        clock->flush();
    }

    void TearDown() override {
        advance(5); // lets every toast and animation end
        kit::StatusOverlay::dismiss();
        window.reset();
        clock->flush();
        peer.reset();
        session()->setUserinfoWithdic(QJsonObject{});
        session()->setCurrentLogined(false);
        support::ClockTest::TearDown();
    }

    static QVBUserInfo* session() { return QVBUserInfo::shareUserInfos(); }

    template <class Screen> Screen* push(Screen* screen) {
        navigation->pushViewController(screen, true);
        advance(0.4);
        return screen;
    }

    // Runs the event loop (and the clock in small steps) until pred holds.
    bool until(const std::function<bool()>& pred, int limitMs = 20000) {
        return support::waitFor(
            [&] {
                advance(0.02);
                return pred();
            },
            limitMs);
    }
    bool waitForRequests(const QString& path, size_t count) {
        return until([&] { return peer->requestsTo(path).size() >= count; });
    }
    // Lets answers on their way arrive and be handled.
    void settle() { support::waitForNetworkIdle(); }

    QStringList shown() const { return support::visibleTexts(window.get()); }
    bool isShown(const QString& text) const { return shown().contains(text); }
    QColor pixel(QWidget* widget, QPoint at) const {
        const QImage image = window->grab().toImage();
        return image.pixelColor(widget->mapTo(window.get(), at));
    }

    QStringList log;
    std::unique_ptr<support::ApiPeer> peer;
    std::unique_ptr<kit::Window> window;
    kit::NavigationController* navigation = nullptr;
};
