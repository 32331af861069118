/*
 * Test helpers built on the real Qt event loop and the manual clock. The waits alternate event
 * processing with flushing the clock's queued calls, and the requests in flight come from
 * kit::NetworkAccess. Widget lookups go to kit::WidgetFinder with the harness rules, and tap and
 * type send QTest input and then flush. Each flush first checks kit::ManualClock::current(), so
 * the helpers also work with no clock installed.
 */
#include "support/Harness.h"

#include "kit/network/NetworkAccess.h"
#include "kit/screens/AlertView.h"
#include "kit/screens/WidgetFinder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QNetworkReply>
#include <QTest>
#include <QThreadPool>

#include <algorithm>

namespace support {

bool waitFor(const std::function<bool()>& pred, int limitMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    // The predicate is checked before any waiting, so one that already holds returns true at once.
    while (!pred()) {
        if (elapsed.elapsed() > limitMs)
            return false;
        // Blocks up to 20 ms for an event, so the loop does not spin while an answer is on its
        // way. The limit is checked once per round and can be overshot by up to that wait.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        if (auto* clock = kit::ManualClock::current())
            clock->flush();
    }
    return true;
}

QStringList requestsInFlight(const QStringList& exceptPaths) {
    QStringList out;
    for (const QNetworkReply* reply : kit::NetworkAccess::repliesInFlight()) {
        const QString path = reply->url().path();
        const bool excepted =
            std::any_of(exceptPaths.begin(), exceptPaths.end(), [&](const QString& p) {
                // Matches a suffix at a path boundary. "orders/list" becomes "/orders/list", which
                // excepts "/api/orders/list" but not "/api/myorders/list".
                return path.endsWith(p.startsWith(QLatin1Char('/')) ? p : QLatin1Char('/') + p);
            });
        if (!excepted)
            out.append(reply->url().toString());
    }
    // A downloaded picture is decoded on a worker thread and shown once that decode ends.
    if (QThreadPool::globalInstance()->activeThreadCount() > 0)
        out.append(QStringLiteral("(a picture being decoded)"));
    return out;
}

bool waitForNetworkIdle(const QStringList& exceptPaths, int limitMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    // Idle only when a whole round (queued calls, posted events, network events) starts and ends
    // with nothing on its way: a handled answer may queue a call that sends the next request.
    bool quietBefore = false;
    for (;;) {
        if (auto* clock = kit::ManualClock::current())
            clock->flush();
        // Posted events go first, then everything else, so a call flushed from the clock and the
        // events it posts are handled in the same round.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const QStringList waiting = requestsInFlight(exceptPaths);
        if (waiting.isEmpty()) {
            // Two quiet rounds in a row are needed, because the first may have just run the call
            // that sends the next request, and only the second round would see it.
            if (quietBefore)
                return true;
            quietBefore = true;
            continue;
        }
        quietBefore = false;
        // The limit is checked only while something is still waiting. On timeout the test fails
        // and names the URLs.
        if (elapsed.elapsed() > limitMs) {
            ADD_FAILURE() << "requests still on their way after " << limitMs
                          << " ms: " << waiting.join(QStringLiteral(", ")).toStdString();
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
}

QList<QWidget*> visibleWidgets(QWidget* root) {
    QList<QWidget*> out;
    for (const kit::WidgetFinder::Layered& item :
         kit::WidgetFinder::visibleWidgets(root, kit::WidgetFinder::kHarnessRules))
        if (item.widget != root)
            out.append(item.widget);
    return out;
}

QWidget* findByName(QWidget* root, const QString& objectName) {
    return kit::WidgetFinder::findByName(root, objectName, kit::WidgetFinder::kHarnessRules).widget;
}

QWidget* findByText(QWidget* root, const QString& text) {
    return kit::WidgetFinder::findByText(root, text, kit::WidgetFinder::kHarnessRules).widget;
}

QStringList visibleTexts(QWidget* root) {
    return kit::WidgetFinder::visibleTexts(root, kit::WidgetFinder::kHarnessRules);
}

kit::AlertView* alertWithButtons(QWidget* root) {
    for (auto* view : root->findChildren<kit::AlertView*>()) {
        // Returns the first showing alert with at least one button, in findChildren order. Alerts
        // without buttons are passed over.
        if (view->isShowing() && view->numberOfButtons() > 0)
            return view;
    }
    return nullptr;
}

void tap(QWidget* widget) {
    if (!widget)
        return;
    // Clicks at the centre of the widget's whole rect, even when part of it is hidden.
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    if (auto* clock = kit::ManualClock::current())
        clock->flush();
}

void type(QWidget* lineEdit, const QString& text) {
    if (!lineEdit)
        return;
    lineEdit->setFocus();
    // Key clicks carry only ASCII; other text arrives as an input method commits it.
    for (const QChar ch : text) {
        // For example, "王五" arrives as two input method commits, one per character, while digits
        // and Latin letters arrive as key clicks.
        if (ch.unicode() < 0x80) {
            QTest::keyClick(lineEdit, ch.toLatin1());
        } else {
            QInputMethodEvent event;
            event.setCommitString(QString(ch));
            QCoreApplication::sendEvent(lineEdit, &event);
        }
    }
    if (auto* clock = kit::ManualClock::current())
        clock->flush();
}

} // namespace support
