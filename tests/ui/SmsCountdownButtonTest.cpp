/*
 * Checks the countdown button on a test clock. start disables the button and shows a count from
 * 60; each second takes one off, and at zero the button shows the retry text again and is enabled.
 * A second start resets the count on the same timer, each button keeps its own count, and stop or
 * deleting the parent ends the countdown.
 */
#include "ui/SmsCountdownButton.h"

#include "support/Harness.h"

namespace {

class SmsCountdownButtonTest : public support::ClockTest {};

TEST_F(SmsCountdownButtonTest, countsDownOnceASecondThenOffersANewCode) {
    SmsCountdownButton button(QStringLiteral("获取验证码"));
    EXPECT_EQ(button.text(), QStringLiteral("获取验证码"));
    button.start();
    EXPECT_EQ(button.text(), QStringLiteral("重新获取(60)"));
    EXPECT_FALSE(button.isEnabled());
    advance(1);
    EXPECT_EQ(button.text(), QStringLiteral("重新获取(59)"));
    // 59 minus 58 more seconds leaves 1, and the button is still disabled.
    advance(58);
    EXPECT_EQ(button.text(), QStringLiteral("重新获取(1)"));
    EXPECT_FALSE(button.isEnabled());
    advance(1);
    EXPECT_EQ(button.text(), QStringLiteral("重新获取"));
    EXPECT_TRUE(button.isEnabled());
    EXPECT_FALSE(button.isCounting());
    // Once the countdown has finished, further time changes nothing.
    advance(5);
    EXPECT_EQ(button.text(), QStringLiteral("重新获取"));
}

TEST_F(SmsCountdownButtonTest, eachStartBeginsAgainOnOneTimer) {
    SmsCountdownButton button;
    button.start();
    advance(20.5);
    // 20.5 s is 20 whole ticks, so 60 − 20 = 40; the half second shows ticks fall on whole seconds
    // counted from start.
    EXPECT_EQ(button.remaining(), 40);
    // Restarting sets the count back to 60 without adding a timer: one second later it reads 59,
    // not 58.
    button.start();
    EXPECT_EQ(button.text(), QStringLiteral("重新获取(60)"));
    advance(1);
    EXPECT_EQ(button.text(), QStringLiteral("重新获取(59)"));
    advance(59);
    EXPECT_TRUE(button.isEnabled());
}

TEST_F(SmsCountdownButtonTest, twoButtonsNeverShareACounter) {
    SmsCountdownButton first;
    SmsCountdownButton second;
    first.start();
    advance(30);
    second.start();
    advance(10);
    // first started at 0 s, so at 40 s it reads 60 − 40 = 20; second started at 30 s, so it reads
    // 60 − 10 = 50.
    EXPECT_EQ(first.text(), QStringLiteral("重新获取(20)"));
    EXPECT_EQ(second.text(), QStringLiteral("重新获取(50)"));
}

TEST_F(SmsCountdownButtonTest, stopsWithItsScreenOrWhenTold) {
    auto* screen = new QWidget;
    auto* button = new SmsCountdownButton(QString(), screen);
    button->start();
    advance(3);
    delete screen;
    // After the parent is deleted, 120 s must pass without the button's timer touching a destroyed
    // widget.
    advance(120);

    SmsCountdownButton told;
    told.start();
    advance(3);
    // stop restores the retry text and enables the button at once, and nothing changes after that.
    told.stop();
    EXPECT_EQ(told.text(), QStringLiteral("重新获取"));
    EXPECT_TRUE(told.isEnabled());
    advance(120);
    EXPECT_EQ(told.text(), QStringLiteral("重新获取"));
}

} // namespace
