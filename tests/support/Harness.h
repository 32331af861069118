#pragma once

#include "kit/core/Clock.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kit {
class AlertView;
}

namespace support {

// Runs the real event loop (network answers arrive through it) until pred holds or the
// real-time limit passes: a failsafe, generous because a loaded machine can stall for seconds.
// Timers of the app still follow the manual clock.
bool waitFor(const std::function<bool()>& pred, int limitMs = 20000);

// Runs the real event loop until no request of the app is on its way and what their answers
// started has run: the manual clock's queued calls and Qt's posted events, again and again until
// a round changes nothing. Time on the manual clock does not move. Requests to a path ending in
// one of exceptPaths are not waited for (an answer a test holds back on purpose). When requests
// are still on their way after limitMs of real time (a failsafe only), the test fails, naming
// them, and this returns false.
bool waitForNetworkIdle(const QStringList& exceptPaths = {}, int limitMs = 20000);
// The URLs of the app's requests on their way now, less those to a path ending in one of
// exceptPaths.
QStringList requestsInFlight(const QStringList& exceptPaths = {});

// Widgets as a user sees them, found as the script driver finds them (kit::WidgetFinder): visible
// ones only, the topmost of two that match; rows scrolled out of view count, placeholders do not.
QWidget* findByName(QWidget* root, const QString& objectName);
QWidget* findByText(QWidget* root, const QString& text);
QList<QWidget*> visibleWidgets(QWidget* root);
// Every text a user can read under root, in tree order, topmost layers last.
QStringList visibleTexts(QWidget* root);
// The alert on screen under root that asks something (it has buttons), or none.
kit::AlertView* alertWithButtons(QWidget* root);
void tap(QWidget* widget);
void type(QWidget* lineEdit, const QString& text);

// A test with the manual clock installed for its whole run.
class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { clock = std::make_unique<kit::ManualClock>(); }
    void TearDown() override {
        clock->flush();
        clock.reset();
    }
    void advance(double seconds) { clock->advance(seconds); }
    std::unique_ptr<kit::ManualClock> clock;
};

} // namespace support
