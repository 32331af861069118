/*
 * Checks by pixels how the login and register screens are drawn, in the window with the fake peer
 * and the logged-out session of LoginScreensTest. The tests grab the window or a shown widget as
 * an image. They then count or locate pixels near the app's named colours, with a tolerance passed
 * as the last argument.
 */
#include "LoginFixture.h"

#include "account/login/FieldBox.h"
#include "account/login/RegisterViewController.h"
#include "kit/text/TextField.h"
#include "support/Pixels.h"
#include "ui/Colors.h"
#include "ui/SmsCountdownButton.h"

#include <QLabel>
#include <QPushButton>

namespace {

using LoginDrawingTest = LoginScreensTest;

TEST_F(LoginDrawingTest, TheLoginScreenShowsWhiteFieldsAndAnAccentButtonOnTheScreenColour) {
    LoginViewController* screen = presentLogin();
    const QImage shot = support::grabWindow(screen);
    // Maps a point in a widget to window coordinates so it can be read from the single window
    // grab.
    const auto at = [&](QWidget* w, QPoint offset) {
        return support::colorAt(shot, w->mapTo(window.get(), offset));
    };
    // A point near the bottom left of the 375 by 667 window must show the screen background.
    EXPECT_TRUE(support::sameColor(at(screen, {5, 660}), ui::screenBackgroundColor()));
    EXPECT_TRUE(support::sameColor(at(screen->user_view, {screen->user_view->width() - 30, 10}),
                                   Qt::white));
    EXPECT_TRUE(support::sameColor(at(screen->login_view, {20, screen->login_view->height() / 2}),
                                   ui::accentColor()));
    // Rounded ends: the box's corner shows the screen beneath.
    EXPECT_TRUE(support::sameColor(at(screen->login_view, {1, 1}), ui::screenBackgroundColor()));
    // White text on the button, the screen's text colour on the links.
    EXPECT_GT(support::countColor(support::grabShown(screen->loginButton), Qt::white, 10), 0);
    EXPECT_GT(support::countColor(support::grabShown(screen->registerButton), ui::textColor(), 30),
              0);
}

TEST_F(LoginDrawingTest, TheTermsAreRedAndACountingCodeButtonTurnsGrey) {
    // The code request is answered with null data and code 0, which lets the countdown start.
    answer("sms/sendCommonCode", QJsonValue::Null);
    presentLogin();
    auto* screen = new RegisterViewController;
    // Pushed onto the login stack presented just above.
    stack->pushViewController(screen, false);
    advance(0.5);
    const QImage terms = support::grabShown(screen->protocolLabel);
    EXPECT_GT(support::countColor(terms, ui::systemRedColor(), 40), 20);
    EXPECT_GT(support::countColor(terms, ui::textColor(), 30), 20);
    // The red part is the right-hand one: the terms follow the lead-in.
    const QRect red = support::boundingBoxOf(terms, ui::systemRedColor(), 40);
    const QRect grey = support::boundingBoxOf(terms, ui::textColor(), 30);
    // The red box starting to the right of the grey one is what shows the terms come after the
    // lead-in.
    EXPECT_GT(red.left(), grey.left());

    SmsCountdownButton* button = screen->verifi_btn;
    EXPECT_GT(support::countColor(support::grabShown(button), ui::accentColor(), 30), 0);
    // A phone number is entered before the tap, and idle() waits until the code answer has been
    // taken in.
    screen->phone_num_tf->setText("13900139000");
    support::tap(button);
    ASSERT_TRUE(idle());
    ASSERT_FALSE(button->isEnabled());
    const QImage counting = support::grabShown(button);
    // While it counts, no accent pixels are left and the secondary text colour shows instead.
    EXPECT_EQ(support::countColor(counting, ui::accentColor(), 30), 0);
    EXPECT_GT(support::countColor(counting, ui::secondaryTextColor(), 30), 0);
}

} // namespace
