/*
 * Drives LoginViewController through the login fixture: the fields are filled, the buttons tapped,
 * the user/login answer scripted or held back, and the clock advanced by hand. The tests check the
 * empty-field checks and their toasts, and the exact form posted, which holds the number as typed
 * and a digest of the password. The session, LoginSettings and analytics change only on a
 * successful answer that carries a user object. A reply that comes after cancel logs nobody in.
 * The last test checks how the layout constants scale with the screen height.
 */
#include "LoginFixture.h"

#include "account/login/FieldBox.h"
#include "account/login/ForgetPasswordViewController.h"
#include "account/login/RegisterViewController.h"
#include "kit/services/AnalyticsService.h"
#include "kit/text/TextField.h"

#include <QPushButton>

namespace {

class LoginViewControllerTest : public LoginScreensTest {
protected:
    // Writes both fields through setText; screen must already be set by presentLogin.
    void fill(const QString& phone, const QString& password) {
        screen->user_tf->setText(phone);
        screen->password_tf->setText(password);
    }
    // Scripts the user/login reply; the defaults, code "0" and no message, form the successful
    // answer.
    void answerLogin(const QJsonValue& data, const QString& code = QStringLiteral("0"),
                     const QString& message = {}) {
        answer("user/login", data, code, message);
    }
    // A QPointer, so checks made after the screen is dismissed see null rather than a dangling
    // pointer.
    QPointer<LoginViewController> screen;
};

TEST_F(LoginViewControllerTest, EmptyFieldsAreRefusedInOrderAndNothingIsSent) {
    screen = presentLogin();
    ASSERT_TRUE(screen);
    struct Case {
        QString phone;
        QString password;
        QString toast;
    };
    // The order matters: with both fields empty only the user-name toast shows, so the number is
    // checked before the password.
    const Case cases[] = {
        {"", "", "请输入用户名"},
        {"", "123456", "请输入用户名"},
        {"13800138000", "", "请输入密码"},
    };
    for (const Case& c : cases) {
        fill(c.phone, c.password);
        support::tap(screen->loginButton);
        EXPECT_TRUE(shown(c.toast)) << c.toast.toStdString() << ": " << shownList().toStdString();
        // 1.1 seconds takes each toast past its one-second life, so the next case cannot match a
        // toast left over from this one.
        advance(1.1); // the checks' toasts last one second
        EXPECT_FALSE(shown(c.toast));
    }
    EXPECT_TRUE(sent("user/login").empty());
}

TEST_F(LoginViewControllerTest, SendsTheNumberAsTypedAndTheDigestAndOpensTheSession) {
    answerLogin(user("42"));
    screen = presentLogin();
    // Neither the number's form nor a password of blanks is the screen's business.
    fill(" 1380013800", "      ");
    support::tap(screen->loginButton);
    // The loading status is set synchronously by the tap, before idle() lets the request finish.
    EXPECT_EQ(kit::StatusOverlay::current()->status(), "正在加载...");
    ASSERT_TRUE(idle());

    const auto requests = sent("user/login");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    // The password field is sent as digestOf of its raw text, blanks included, beside the fixed
    // device fields.
    EXPECT_EQ(requests[0].form, (QMap<QString, QString>{{"phone", " 1380013800"},
                                                        {"deviceToken", "device-token-1"},
                                                        {"deviceType", "ios"},
                                                        {"password", digestOf("      ")}}));
    QVBUserInfo* session = QVBUserInfo::shareUserInfos();
    EXPECT_TRUE(session->currentLogined());
    EXPECT_EQ(session->token(), "token-42");
    EXPECT_EQ(session->userid(), "42");
    EXPECT_EQ(kit::AnalyticsService::shared().record().signedInUser, "42");
    EXPECT_EQ(LoginSettings::userName(), " 1380013800");
    EXPECT_EQ(LoginSettings::passwordDigest(), digestOf("      "));
    ASSERT_TRUE(kit::StatusOverlay::current()->isVisible());
    EXPECT_TRUE(kit::StatusOverlay::current()->isShowingSuccess());
    EXPECT_EQ(kit::StatusOverlay::current()->status(), "登录成功");
    // Half a second lets the dismissal finish, after which the login stack is gone and nothing is
    // presented over root.
    advance(0.5);
    EXPECT_FALSE(stack);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(LoginViewControllerTest, KeepsWhatWasSentNotWhatTheFieldsHoldWhenTheAnswerComes) {
    // The reply is kept back until held.release(), so the second fill and tap both happen while
    // the first request is still open.
    holdAnswer("user/login", user());
    screen = presentLogin();
    fill("13800138000", "123456");
    support::tap(screen->loginButton);
    // The overlay lets touches through: the fields stay editable while the request runs, and a
    // second tap does not send again.
    fill("13900000000", "654321");
    support::tap(screen->loginButton);
    held.release();
    ASSERT_TRUE(idle());
    // Only the first tap sent a request, and what is stored is what that request carried, not what
    // the fields held when the answer came.
    EXPECT_EQ(sent("user/login").size(), 1u);
    EXPECT_EQ(LoginSettings::userName(), "13800138000");
    EXPECT_EQ(LoginSettings::passwordDigest(), digestOf("123456"));
}

TEST_F(LoginViewControllerTest, RefusalsAndAnswersWithoutAUserChangeNothing) {
    // Earlier credentials are stored first; every case must leave them untouched.
    LoginSettings::store("13700000000", digestOf("old"));
    struct Case {
        QJsonValue data;
        QString code;
        QString message;
    };
    // One refusal with code "1", then three answers with code "0" whose data is null, an array or
    // a string instead of a user object.
    const Case cases[] = {
        {user(), "1", "用户名或密码错误"},
        {QJsonValue::Null, "0", ""},
        {QJsonArray{1, 2}, "0", ""},
        {"text", "0", ""},
    };
    screen = presentLogin();
    for (const Case& c : cases) {
        answerLogin(c.data, c.code, c.message);
        fill("13800138000", "123456");
        support::tap(screen->loginButton);
        ASSERT_TRUE(idle());
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(shown(c.message)) << shownList().toStdString();
        }
        EXPECT_FALSE(QVBUserInfo::shareUserInfos()->currentLogined());
        EXPECT_EQ(LoginSettings::userName(), "13700000000");
        EXPECT_EQ(LoginSettings::passwordDigest(), digestOf("old"));
        EXPECT_EQ(stack->topViewController(), screen.data());
        EXPECT_EQ(screen->user_tf->text(), "13800138000");
        // Two seconds clear any toast before the next case.
        advance(2);
    }
    // Each case sent exactly one request.
    EXPECT_EQ(sent("user/login").size(), std::size(cases));
}

TEST_F(LoginViewControllerTest, AnAnswerAfterCancelLogsNobodyIn) {
    holdAnswer("user/login", user());
    screen = presentLogin();
    fill("13800138000", "123456");
    support::tap(screen->loginButton);
    support::tap(screen->cancelButton);
    // For root the login is gone at once, though the stack is still animating away.
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // The stack is still sliding away (the clock stands) when the answer comes.
    held.release();
    // answerTaken makes sure the reply was delivered before the checks, so they do not pass merely
    // because it has not arrived yet.
    ASSERT_TRUE(answerTaken());
    EXPECT_FALSE(QVBUserInfo::shareUserInfos()->currentLogined());
    // The name is null, not just empty: nothing was ever stored.
    EXPECT_TRUE(LoginSettings::userName().isNull());
    EXPECT_FALSE(LoginSettings::hasPassword());
    advance(0.5);
    EXPECT_FALSE(stack);
}

TEST_F(LoginViewControllerTest, ShowsTheLastStoredNumberAndLeadsToRegistrationAndReset) {
    LoginSettings::store("13800138000", digestOf("123456"));
    LoginSettings::removePassword(); // as a logout leaves it
    screen = presentLogin();
    EXPECT_EQ(screen->user_tf->text(), "13800138000");
    EXPECT_TRUE(screen->password_tf->text().isEmpty());
    EXPECT_EQ(screen->password_tf->echoMode(), QLineEdit::Password);

    support::tap(screen->registerButton);
    advance(0.5);
    EXPECT_TRUE(qobject_cast<RegisterViewController*>(stack->topViewController()));
    // Popping without animation brings back the login screen, so its forget button can be tapped.
    stack->popViewControllerAnimated(false);
    support::tap(screen->forgetButton);
    advance(0.5);
    EXPECT_TRUE(qobject_cast<ForgetPasswordViewController*>(stack->topViewController()));
}

// At 375x667 the design values hold as they are; other heights scale them by height / 667, so
// passwordTop at 480 is 480 * 20 / 667 ≈ 14.39. logHeight and usertop at 480 are fixed values, and
// at 568 logHeight is the scaled 126 less 20, 568 * 126 / 667 − 20 ≈ 87.30.
TEST(LoginLayoutTest, ConstantsFollowTheScreenHeight) {
    struct Case {
        QSize size;
        double logHeight;
        double usertop;
        double passwordTop;
        double loginTop;
    };
    const Case cases[] = {
        {{375, 667}, 106, 58, 20, 7.5},
        {{320, 480}, 35, 20, 480 * 20 / 667.0, 480 * 7.5 / 667},
        {{320, 568}, 568 * 126 / 667.0 - 20, 568 * 58 / 667.0, 568 * 20 / 667.0, 568 * 7.5 / 667},
    };
    for (const Case& c : cases) {
        kit::Window window(c.size);
        auto* screen = new LoginViewController;
        window.setContent(screen);
        window.show();
        screen->loadViewIfNeeded();
        EXPECT_DOUBLE_EQ(screen->logHeight, c.logHeight) << c.size.height();
        EXPECT_DOUBLE_EQ(screen->usertop, c.usertop);
        EXPECT_DOUBLE_EQ(screen->passwordTop, c.passwordTop);
        EXPECT_DOUBLE_EQ(screen->loginTop, c.loginTop);
        // The corner radius is a twelfth of the width less 80, e.g. (375 − 80) / 12 ≈ 24.58.
        const double radius = (c.size.width() - 80) / 12.0;
        EXPECT_DOUBLE_EQ(screen->user_view->cornerRadius(), radius);
        EXPECT_DOUBLE_EQ(screen->login_view->cornerRadius(), radius);
        // Everything fits on the screen, one box below the other.
        EXPECT_LT(screen->user_view->geometry().bottom(), screen->password_view->y());
        EXPECT_LT(screen->password_view->geometry().bottom(), screen->login_view->y());
        // LE, not LT: the login box may end exactly on the screen's bottom edge.
        EXPECT_LE(screen->login_view->geometry().bottom(), c.size.height());
    }
}

} // namespace
