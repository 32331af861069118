#pragma once

#include "support/HeldAnswer.h"

#include "kit/lists/TableView.h"
#include "kit/screens/AlertView.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/StatusOverlay.h"
#include "kit/screens/Window.h"
#include "session/QVBUserInfo.h"
#include "support/ApiPeer.h"
#include "support/Harness.h"
#include "support/ScreenProbe.h"

#include <QApplication>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

// A shown phone window with a navigation stack over a first screen, a peer as the API server, a
// logged-in session and the manual clock.
class OrdersFixture : public support::ClockTest {
protected:
    void SetUp() override {
        support::ClockTest::SetUp();
        peer = std::make_unique<support::ApiPeer>();
        peer->useAsApiServer();
        QVBUserInfo* session = QVBUserInfo::shareUserInfos();
        session->setToken(QStringLiteral("T0KEN"));
        session->setUserid(QStringLiteral("10001"));
        session->setCurrentLogined(true);
        window = std::make_unique<kit::Window>();
        navigation = new kit::NavigationController(new ScreenProbe(QStringLiteral("Mine"), &log));
        window->setContent(navigation);
        window->show();
        // Fields hear of losing the focus only in the active window.
        QApplication::setActiveWindow(window.get());
        clock->flush();
    }

    void TearDown() override {
        advance(5); // lets every toast close
        kit::StatusOverlay::dismiss();
        window.reset();
        clock->flush();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        peer.reset();
        support::ClockTest::TearDown();
    }

    template <class Screen> Screen* push(Screen* screen) {
        navigation->pushViewController(screen, true);
        advance(0.4);
        return screen;
    }
    template <class Screen> Screen* top() const {
        return qobject_cast<Screen*>(navigation->topViewController());
    }

    // Runs the event loop until the path has had that many requests, then until their answers
    // have been handled, however busy the machine.
    bool waitForRequests(const QString& path, size_t count) {
        const bool ok = support::waitFor([&] { return peer->requestsTo(path).size() >= count; });
        settle();
        return ok;
    }
    // Moves the clock in small steps, so that animations that start one another all run.
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 0.05)
            advance(0.05);
    }
    void settle() { support::waitForNetworkIdle(); }
    size_t sent(const QString& path) const { return peer->requestsTo(path).size(); }
    support::ApiPeer::Request last(const QString& path) const {
        const auto requests = peer->requestsTo(path);
        return requests.empty() ? support::ApiPeer::Request() : requests.back();
    }

    // A paged answer: the list under "data"."data".
    void replyPage(const QString& path, const QJsonArray& list,
                   const QString& code = QStringLiteral("0")) {
        peer->replyEnvelope(path, QJsonObject{{"data", list}}, code);
    }

    QStringList shown() const { return support::visibleTexts(window.get()); }
    bool isShown(const QString& text) const { return shown().contains(text); }
    QString shownList() const { return shown().join(QStringLiteral(" | ")); }

    kit::AlertView* alert() const { return support::alertWithButtons(window.get()); }
    void tapAlertButton(const QString& title) {
        kit::AlertView* shown = alert();
        ASSERT_NE(shown, nullptr) << "no alert; shown: " << shownList().toStdString();
        QWidget* button = support::findByText(shown, title);
        ASSERT_NE(button, nullptr) << title.toStdString();
        support::tap(button);
    }
    void tapText(const QString& text) {
        QWidget* widget = support::findByText(window.get(), text);
        ASSERT_NE(widget, nullptr)
            << text.toStdString() << " not visible; shown: " << shownList().toStdString();
        support::tap(widget);
    }
    // Taps the middle of a row as a finger would.
    void tapRow(kit::TableView* table, int row) {
        const QRectF rect = table->rectForRowAtIndexPath({0, row});
        const QPointF inView = rect.center() - table->contentOffset();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, inView.toPoint());
        clock->flush();
    }

    QStringList log;
    std::unique_ptr<support::ApiPeer> peer;
    std::unique_ptr<kit::Window> window;
    kit::NavigationController* navigation = nullptr;
};
