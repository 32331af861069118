#pragma once

#include "kit/screens/AlertView.h"
#include "kit/screens/Application.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/StatusOverlay.h"
#include "kit/screens/Window.h"
#include "session/QVBUserInfo.h"
#include "support/ApiPeer.h"
#include "support/Harness.h"
#include "support/ScreenProbe.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>

// A shown phone window with a navigation stack, a peer as the API server, the manual clock and a
// logged-in session whose wallet fields each test sets.
class WalletFixture : public support::ClockTest {
protected:
    void SetUp() override {
        support::ClockTest::SetUp();
        peer = std::make_unique<support::ApiPeer>();
        peer->useAsApiServer();
        m_savedSession = *QVBUserInfo::shareUserInfos();
        session()->setCurrentLogined(true);
        session()->setToken(QStringLiteral("T0K3N"));
        window = std::make_unique<kit::Window>(windowSize());
        navigation = new kit::NavigationController(new ScreenProbe(QStringLiteral("Home"), &log));
        window->setContent(navigation);
        window->show();
        QApplication::setActiveWindow(window.get());
        clock->flush();
    }

    void TearDown() override {
        advance(5); // lets every toast close
        kit::StatusOverlay::dismiss();
        window.reset();
        peer.reset();
        *QVBUserInfo::shareUserInfos() = m_savedSession;
        support::ClockTest::TearDown();
    }

    // The phone screen the test runs on.
    virtual QSize windowSize() const { return kit::Window::defaultSize(); }

    static QVBUserInfo* session() { return QVBUserInfo::shareUserInfos(); }

    template <class Screen> Screen* push(Screen* screen) {
        navigation->pushViewController(screen, true);
        advance(0.4);
        return screen;
    }
    kit::ViewController* top() const { return navigation->topViewController(); }

    // Runs the event loop until the path has had that many requests, then until their answers
    // have been handled (the loading overlay goes with the answer), however busy the machine.
    bool waitForRequests(const QString& path, size_t count) {
        const bool ok = support::waitFor([&] { return peer->requestsTo(path).size() >= count; });
        support::waitFor([] {
            const kit::StatusOverlay* overlay = kit::StatusOverlay::current();
            return !overlay || !overlay->isVisible();
        });
        settle();
        return ok;
    }
    void settle() { support::waitForNetworkIdle(); }

    // The messages of the toasts on screen now.
    QStringList toasts() {
        clock->flush();
        QStringList out;
        for (auto* alert : window->findChildren<kit::AlertView*>())
            if (alert->isVisible())
                out << alert->message();
        return out;
    }
    // Lets the toasts on screen close.
    void closeToasts() { advance(3); }

    QStringList shown() const { return support::visibleTexts(window.get()); }

    // A reply that never comes, for a request that stays in flight.
    static support::ApiPeer::Reply never() {
        support::ApiPeer::Reply reply;
        reply.delaySeconds = -1;
        return reply;
    }

    QStringList log;
    std::unique_ptr<support::ApiPeer> peer;
    std::unique_ptr<kit::Window> window;
    kit::NavigationController* navigation = nullptr;

private:
    QVBUserInfo m_savedSession;
};
