/*
 * Checks the static hooks that build login and invitation screens and place them over a navigation
 * stack inside a window. Each hook is a factory set through setLoginController or
 * setInvitationController; while none is set, the present and push calls return false and change
 * nothing. With a factory set, presentLoginController presents the new screen modally from the
 * given screen, and pushInvitationController pushes onto that screen's navigation stack. At most
 * one login is up at a time, and a login made for a screen that cannot present it is destroyed.
 * TearDown clears both hooks because they are static and would otherwise carry over into the next
 * test.
 */
#include "ui/ScreenHooks.h"

#include "kit/screens/NavigationController.h"
#include "kit/screens/ViewController.h"
#include "kit/screens/Window.h"
#include "support/Harness.h"

#include <QPointer>

namespace {

class ScreenHooksTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        window = std::make_unique<kit::Window>();
        home = new kit::ViewController;
        navigation = new kit::NavigationController(home);
        window->setContent(navigation);
        window->show();
        // Pending clock work from showing the window runs first, so later advance calls only see
        // the tests' own steps.
        clock->flush();
    }
    void TearDown() override {
        ScreenHooks::setLoginController({});
        ScreenHooks::setInvitationController({});
        window.reset();
        ClockTest::TearDown();
    }

    // The object name lets a test tell which factory made a presented screen.
    static kit::ViewController* named(const QString& name) {
        auto* screen = new kit::ViewController;
        screen->setObjectName(name);
        return screen;
    }

    std::unique_ptr<kit::Window> window;
    kit::NavigationController* navigation = nullptr;
    kit::ViewController* home = nullptr;
};

TEST_F(ScreenHooksTest, EmptyHooksOpenNothing) {
    EXPECT_EQ(ScreenHooks::loginController(), nullptr);
    EXPECT_FALSE(ScreenHooks::presentLoginController(home));
    EXPECT_FALSE(ScreenHooks::pushInvitationController(home));
    // A null host is refused with false as well.
    EXPECT_FALSE(ScreenHooks::presentLoginController(nullptr));
    advance(1);
    EXPECT_EQ(home->presentedViewController(), nullptr);
    EXPECT_EQ(navigation->topViewController(), home);
}

TEST_F(ScreenHooksTest, FilledHooksPresentTheLoginAndPushTheInvitation) {
    ScreenHooks::setLoginController([] { return named("Login"); });
    ScreenHooks::setInvitationController([] { return named("Invitation"); });

    ASSERT_TRUE(ScreenHooks::presentLoginController(home));
    advance(1);
    QPointer<kit::ViewController> login = home->presentedViewController();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->objectName(), "Login");
    EXPECT_TRUE(login->isVisible());
    // The login is dismissed without animation and the clock is advanced, so home has nothing
    // presented before the push.
    login->dismissViewControllerAnimated(false);
    advance(1);

    ASSERT_TRUE(ScreenHooks::pushInvitationController(home));
    advance(1);
    EXPECT_EQ(navigation->topViewController()->objectName(), "Invitation");
    // A screen outside any stack has nowhere to push onto.
    kit::ViewController loose;
    // A screen that belongs to no navigation controller makes the push return false.
    EXPECT_FALSE(ScreenHooks::pushInvitationController(&loose));
}

TEST_F(ScreenHooksTest, OneLoginScreenAtATimeAndNoneLeftOver) {
    int made = 0;
    QList<QPointer<kit::ViewController>> screens;
    // Each factory call records a QPointer, so the test can count the logins made and see whether
    // each one was later destroyed.
    ScreenHooks::setLoginController([&] {
        screens << named(QStringLiteral("Login%1").arg(++made));
        return screens.last().data();
    });
    auto* other = new kit::ViewController;
    navigation->pushViewController(other, false);

    ASSERT_TRUE(ScreenHooks::presentLoginController(home));
    // While it slides in, and once it is in, neither the same screen nor another one opens a
    // second login.
    EXPECT_FALSE(ScreenHooks::presentLoginController(home));
    advance(1);
    // Another screen in the same stack is refused too, and made stays at 1, so the factory is not
    // called while a login is up.
    EXPECT_FALSE(ScreenHooks::presentLoginController(other));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(other->presentedViewController(), nullptr);

    home->presentedViewController()->dismissViewControllerAnimated(true);
    advance(1);
    // After the animated dismissal finishes, the first login has been deleted, so its QPointer is
    // null.
    EXPECT_FALSE(screens.value(0));
    // A screen that presents something else refuses the login, and the login made for it goes.
    home->presentViewController(named("City"), false);
    EXPECT_FALSE(ScreenHooks::presentLoginController(home));
    // The factory was called (made is 2) even though the presentation was refused, and that
    // refused login is already gone.
    EXPECT_EQ(made, 2);
    EXPECT_FALSE(screens.value(1));
    home->presentedViewController()->dismissViewControllerAnimated(false);
    advance(1);
    EXPECT_TRUE(ScreenHooks::presentLoginController(home));
    advance(1);
    // Once the city screen is dismissed, presenting works again and uses the third screen made.
    EXPECT_EQ(home->presentedViewController()->objectName(), "Login3");
}

} // namespace
