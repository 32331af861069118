/*
 * Runs kit timers, delayed calls, posted calls and Qt animations on ClockTest's simulated clock,
 * where nothing fires until advance moves time forward.
 */
#include "support/Harness.h"

#include <QVariantAnimation>

using support::ClockTest;

// The posted call runs first at time 0. The 1 s repeating timer and the 2.5 s call fire by due
// time, so the call at 2500 falls between the ticks at 2000 and 3000.
TEST_F(ClockTest, TimersAndDelayedCallsFireInTimeOrder)
{
    QStringList log;
    kit::Timer repeating;
    repeating.start(1.0, true, [&] { log << QStringLiteral("tick@%1").arg(clock->nowMs()); });
    kit::after(2.5, nullptr, [&] { log << QStringLiteral("after@%1").arg(clock->nowMs()); });
    kit::post(nullptr, [&] { log << QStringLiteral("post@%1").arg(clock->nowMs()); });
    EXPECT_TRUE(log.isEmpty());
    advance(3.0);
    EXPECT_EQ(log, (QStringList{"post@0", "tick@1000", "tick@2000", "after@2500", "tick@3000"}));
    EXPECT_EQ(clock->nowMs(), 3000);
}

// A stopped timer, a deleted timer, and calls whose context object was deleted all stay silent
// through 5 s.
TEST_F(ClockTest, StoppedOrDeletedTimersAndDeadContextsDoNotFire)
{
    int fired = 0;
    kit::Timer timer;
    timer.start(1.0, false, [&] { ++fired; });
    timer.stop();
    auto* doomed = new kit::Timer;
    doomed->start(1.0, true, [&] { ++fired; });
    delete doomed;
    auto* context = new QObject;
    kit::after(0.5, context, [&] { ++fired; });
    kit::post(context, [&] { ++fired; });
    delete context;
    advance(5);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(timer.isActive());
}

// Stopping from inside the third tick ends the timer, so ten seconds give three ticks.
TEST_F(ClockTest, TimerCanStopItselfFromItsCallback)
{
    int ticks = 0;
    kit::Timer timer;
    timer.start(1.0, true, [&] {
        if (++ticks == 3)
            timer.stop();
    });
    advance(10);
    EXPECT_EQ(ticks, 3);
}

// An 800 ms animation from 0 to 100 is near 50 at 400 ms and has stopped at exactly 100 by 900 ms.
TEST_F(ClockTest, DrivesQtAnimations)
{
    QVariantAnimation animation;
    animation.setStartValue(0.0);
    animation.setEndValue(100.0);
    animation.setDuration(800);
    animation.start();
    advance(0.4);
    EXPECT_NEAR(animation.currentValue().toDouble(), 50.0, 1.0);
    advance(0.5);
    EXPECT_EQ(animation.state(), QAbstractAnimation::Stopped);
    EXPECT_DOUBLE_EQ(animation.currentValue().toDouble(), 100.0);
}

// Started at 10 s, a 1000 ms animation reads 25 after 250 ms, so its time counts from its own
// start, not from clock zero.
TEST_F(ClockTest, AnimationStartedLaterRunsFromItsOwnStart)
{
    advance(10);
    QVariantAnimation animation;
    animation.setStartValue(0.0);
    animation.setEndValue(100.0);
    animation.setDuration(1000);
    animation.start();
    advance(0.25);
    EXPECT_NEAR(animation.currentValue().toDouble(), 25.0, 1.0);
}
