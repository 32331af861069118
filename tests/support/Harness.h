#pragma once

#include "kit/Clock.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace support {

// Runs the real event loop (network answers arrive through it) until pred holds or the
// real-time limit passes. Timers of the app still follow the manual clock.
bool waitFor(const std::function<bool()>& pred, int limitMs = 5000);

// Widgets as a user sees them: visible ones only.
QWidget* findByName(QWidget* root, const QString& objectName);
QWidget* findByText(QWidget* root, const QString& text);
QList<QWidget*> visibleWidgets(QWidget* root);
// Texts of every visible label, button and line edit under root, in tree order.
QStringList visibleTexts(QWidget* root);
void tap(QWidget* widget);
void type(QWidget* lineEdit, const QString& text);

// A test with the manual clock installed for its whole run.
class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { clock = std::make_unique<kit::ManualClock>(); }
    void TearDown() override
    {
        clock->flush();
        clock.reset();
    }
    void advance(double seconds) { clock->advance(seconds); }
    std::unique_ptr<kit::ManualClock> clock;
};

} // namespace support
