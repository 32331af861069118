/*
 * Tests the two password screens against canned server answers: resetting a forgotten password
 * from the login stack, and changing it while logged in. Each fixture builds on LoginScreensTest,
 * pushes its screen and advances the clock past the push animation. A test then fills the text
 * fields and taps the confirm button. Assertions check the form posted to the endpoint, the
 * overlay or toast shown, where the navigation stack ends, and what LoginSettings keeps as user
 * name and password digest.
 */
#include "LoginFixture.h"

#include "account/login/EditPasswordViewController.h"
#include "account/login/ForgetPasswordViewController.h"
#include "kit/screens/AlertView.h"
#include "kit/text/TextChange.h"
#include "kit/text/TextField.h"
#include "ui/BaseNavigationBar.h"

#include <QPushButton>

namespace {

// Presents the login screen first and pushes the reset screen over it, so a successful reset can
// be checked to pop back to that login screen.
class ResetPasswordTest : public LoginScreensTest {
protected:
    void SetUp() override {
        LoginScreensTest::SetUp();
        login = presentLogin();
        screen = new ForgetPasswordViewController;
        stack->pushViewController(screen, true);
        advance(0.5);
    }
    // Fills the same password into both password fields so the confirmation always matches, and
    // uses a fixed verification code. The button is tapped twice, and the tests expect exactly one
    // request, so the second tap must not send again.
    void submit(const QString& phone, const QString& password) {
        screen->phone_num_tf->setText(phone);
        screen->verifi_tf->setText("123456");
        screen->password_tf->setText(password);
        screen->surePassword_tf->setText(password);
        support::tap(screen->sureButton);
        support::tap(screen->sureButton);
        ASSERT_TRUE(idle());
    }
    // Both are QPointers, so they turn null once the screen is destroyed; a popped screen is
    // checked with EXPECT_FALSE(screen).
    QPointer<LoginViewController> login;
    QPointer<ForgetPasswordViewController> screen;
};

// Forty characters pass, so the reset screen has no upper length bound like the 6–18 rule of the
// edit screen. The form carries the digest of the password, never the text itself.
TEST_F(ResetPasswordTest, ANewPasswordOfAnyLengthFromSixIsSentAndTheUserLogsInAgain) {
    answer("user/findPassword", QJsonValue::Null, "0", "密码重置成功");
    // A different number is stored here to show that a reset for another number leaves it alone.
    LoginSettings::store("13700000000", digestOf("other"));
    submit("13800138000", QString(40, u'x'));

    const auto requests = sent("user/findPassword");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].form,
              (QMap<QString, QString>{{"phone", "13800138000"},
                                      {"verifyCode", "123456"},
                                      {"password", digestOf(QString(40, u'x'))}}));
    ASSERT_TRUE(kit::StatusOverlay::current()->isVisible());
    EXPECT_TRUE(kit::StatusOverlay::current()->isShowingSuccess());
    EXPECT_EQ(kit::StatusOverlay::current()->status(), "找回密码成功,请重新登录");
    // Half a second lets the success overlay finish and the reset screen pop.
    advance(0.5);
    EXPECT_FALSE(screen);
    EXPECT_EQ(stack->topViewController(), login.data());
    EXPECT_FALSE(QVBUserInfo::shareUserInfos()->currentLogined());
    // Another number's stored login is none of this screen's business.
    EXPECT_EQ(LoginSettings::userName(), "13700000000");
    EXPECT_EQ(LoginSettings::passwordDigest(), digestOf("other"));
}

// The reset number equals the stored one, so its old digest is dropped while the user name stays.
TEST_F(ResetPasswordTest, AResetOfTheStoredNumberForgetsItsStalePassword) {
    answer("user/findPassword", QJsonValue::Null);
    LoginSettings::store("13800138000", digestOf("old-one"));
    submit("13800138000", "new-one");
    EXPECT_EQ(LoginSettings::userName(), "13800138000");
    EXPECT_FALSE(LoginSettings::hasPassword());
}

// Code "1" is a refusal: the server's message is shown, the screen stays on top and the stored
// digest is not touched.
TEST_F(ResetPasswordTest, ARefusalKeepsTheScreenAndTheStoredPassword) {
    answer("user/findPassword", QJsonValue::Null, "1", "验证码错误或已失效");
    LoginSettings::store("13800138000", digestOf("old-one"));
    submit("13800138000", "new-one");
    EXPECT_TRUE(shown("验证码错误或已失效"));
    EXPECT_EQ(stack->topViewController(), screen.data());
    EXPECT_EQ(LoginSettings::passwordDigest(), digestOf("old-one"));
}

// Starts logged in with token "token-9" and the stored digest of "old-pass", which the
// confirmed-change test expects back in the form.
class EditPasswordTest : public LoginScreensTest {
protected:
    void SetUp() override {
        LoginScreensTest::SetUp();
        QVBUserInfo::shareUserInfos()->setCurrentLogined(true);
        QVBUserInfo::shareUserInfos()->setToken("token-9");
        LoginSettings::store("13800138000", digestOf("old-pass"));
        screen = new EditPasswordViewController;
        rootStack->pushViewController(screen, true);
        advance(0.5);
    }
    void fill(const QString& old, const QString& fresh, const QString& repeated) {
        screen->oldPassword_tf->setText(old);
        screen->pasword_tf->setText(fresh);
        screen->surePassword_tf->setText(repeated);
    }
    QPointer<EditPasswordViewController> screen;
};

// The cases follow the screen's check order: old password, new password, length 6–18 (5 and 19
// fail, 6 and 18 pass), repeat, then match. Every sent case gets refusal "1", so the screen never
// leaves and the loop can go on. expected counts the sends, one more for each case with an empty
// toast. advance(2) lets each toast fade so the next shown() cannot see a stale one.
TEST_F(EditPasswordTest, ChecksInOrder) {
    EXPECT_EQ(screen->naviBar()->title(), "修改密码");
    struct Case {
        QString old;
        QString fresh;
        QString repeated;
        QString toast; // empty: sent
    };
    const Case cases[] = {
        {"", "", "", "请输入旧密码"},
        {"1", "", "x", "请输入新密码"},
        {"1", "12345", "12345", "您的密码必须在6-18位之间"},
        {"1", QString(19, u'a'), QString(19, u'a'), "您的密码必须在6-18位之间"},
        {"1", "123456", "", "请重复新密码"},
        {"1", "123456", "123457", "两次输入的密码不一致"},
        {"1", "123456", "123456", ""},
        {"1", QString(18, u'a'), QString(18, u'a'), ""},
    };
    answer("user/updatePassword", QJsonValue::Null, "1", "原密码错误");
    size_t expected = 0;
    for (const Case& c : cases) {
        fill(c.old, c.fresh, c.repeated);
        support::tap(screen->sureButton);
        if (c.toast.isEmpty()) {
            ASSERT_TRUE(idle());
            EXPECT_EQ(sent("user/updatePassword").size(), ++expected) << c.fresh;
        } else {
            EXPECT_TRUE(shown(c.toast)) << c.toast << ": " << shownList();
            EXPECT_EQ(sent("user/updatePassword").size(), expected);
        }
        advance(2);
    }
    // A change carrying only a space is refused by the password field, while one carrying " c " is
    // accepted.
    EXPECT_EQ(screen->textField(screen->pasword_tf, {"ab", 2, 0, " "}), false);
    EXPECT_EQ(screen->textField(screen->pasword_tf, {"ab", 2, 0, " c "}), true);
}

// The held answer keeps the request in flight while the overlay is up, so the second tap must add
// no request. On success the stored digest becomes the new one, the user name stays, the screen
// pops to root and the session stays logged in.
TEST_F(EditPasswordTest, AConfirmedChangeKeepsTheNewDigestAndGoesBack) {
    holdAnswer("user/updatePassword", QJsonValue::Null, "0", "密码修改成功");
    fill("old-pass", "new-pass", "new-pass");
    support::tap(screen->sureButton);
    EXPECT_TRUE(kit::StatusOverlay::current()->isVisible());
    support::tap(screen->sureButton);
    held.release();
    ASSERT_TRUE(idle());
    const auto requests = sent("user/updatePassword");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].form, (QMap<QString, QString>{{"oldPassword", digestOf("old-pass")},
                                                        {"token", "token-9"},
                                                        {"newPassword", digestOf("new-pass")}}));
    EXPECT_TRUE(shown("修改成功")) << shownList();
    EXPECT_EQ(LoginSettings::passwordDigest(), digestOf("new-pass"));
    EXPECT_EQ(LoginSettings::userName(), "13800138000");
    advance(0.5);
    EXPECT_FALSE(screen);
    EXPECT_EQ(rootStack->topViewController(), root);
    EXPECT_TRUE(QVBUserInfo::shareUserInfos()->currentLogined());
}

// Code "-300" is handled as an expired session: the screen shows its own message instead of the
// server's, logs the user out, keeps the old digest and stays on top.
TEST_F(EditPasswordTest, AnExpiredSessionKeepsTheOldPasswordAndAsksForALogin) {
    answer("user/updatePassword", QJsonValue::Null, "-300", "登录已过期");
    fill("old-pass", "new-pass", "new-pass");
    support::tap(screen->sureButton);
    ASSERT_TRUE(idle());
    EXPECT_TRUE(shown("您的登录信息已过期，请重新登录")) << shownList();
    EXPECT_FALSE(QVBUserInfo::shareUserInfos()->currentLogined());
    EXPECT_EQ(LoginSettings::passwordDigest(), digestOf("old-pass"));
    EXPECT_EQ(rootStack->topViewController(), screen.data());
}

} // namespace
