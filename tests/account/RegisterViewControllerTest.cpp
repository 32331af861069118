/*
 * Drives the registration and password-reset screens above a login stack the fixture presents,
 * with server answers scripted or held and a manual clock moved by hand. Each test opens its
 * screen with open<Screen>(), fills or types into the four fields, taps a button, then reads
 * toasts, recorded requests, the session and the stored login settings. The send-button checks and
 * layout constants are run on both screens; the typing rules, code countdown, terms link and
 * registration's login run on one. Toast checks pair a shown check with a later not-shown check
 * after the clock moves, so both appearance and expiry are covered.
 */
#include "LoginFixture.h"

#include "account/login/ForgetPasswordViewController.h"
#include "account/login/RegisterViewController.h"
#include "kit/services/AnalyticsService.h"
#include "kit/text/TextChange.h"
#include "kit/text/TextField.h"
#include "ui/BaseHtmlViewController.h"
#include "ui/BaseNavigationBar.h"
#include "ui/Colors.h"
#include "ui/SmsCountdownButton.h"

#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// Registration and password reset share their form; each test runs on both where they agree.
class SmsFormTest : public LoginScreensTest {
protected:
    // Presents the login screen first and keeps it in login, then pushes a new Screen of the
    // template type above it, animated, and returns the raw pointer for the test to drive.
    template <class Screen> Screen* open() {
        login = presentLogin();
        auto* screen = new Screen;
        stack->pushViewController(screen, true);
        // Half a second of the manual clock lets the animated push settle before the test touches
        // the screen.
        advance(0.5);
        return screen;
    }
    // Uses setText rather than typing, so the typing rules are not applied and values such as a
    // ten-digit number reach the send-button checks as given.
    static void fill(SmsCodeFormViewController* screen, const QString& phone, const QString& code,
                     const QString& password, const QString& repeated) {
        screen->phone_num_tf->setText(phone);
        screen->verifi_tf->setText(code);
        screen->password_tf->setText(password);
        screen->surePassword_tf->setText(repeated);
    }
    // The checks of the send button in order; the repeated password's own text differs.
    void expectChecks(SmsCodeFormViewController* screen, const QString& repeatEmpty) {
        struct Case {
            QStringList fields;
            QString toast;
        };
        // Each case fills all four fields at once, and the first check that fails decides the
        // toast, so the cases show the order of the checks. With the password empty and the repeat
        // holding x, the password toast wins. With abcde against abcdef, the mismatch toast comes
        // before the six-character minimum. Only abcde twice reaches the length check. The number
        // 138 passes every case, so the send button checks only that a number is present.
        const Case cases[] = {
            {{"", "", "", ""}, "请输入手机号码"},
            {{"138", "", "", ""}, "请输入验证码"},
            {{"138", "1", "", "x"}, "请输入密码"},
            {{"138", "1", "abcdef", ""}, repeatEmpty},
            {{"138", "1", "abcdef", "abcdeg"}, "两次输入的密码不一致"},
            {{"138", "1", "abcde", "abcdef"}, "两次输入的密码不一致"},
            {{"138", "1", "abcde", "abcde"}, "您的密码长度不能小于6位"},
        };
        // After each tap the toast must be on screen, and 1.1 s later gone, so a toast left over
        // from one case cannot satisfy the next.
        for (const Case& c : cases) {
            fill(screen, c.fields[0], c.fields[1], c.fields[2], c.fields[3]);
            support::tap(screen->sureButton);
            EXPECT_TRUE(shown(c.toast)) << c.toast << ": " << shownList();
            advance(1.1);
            EXPECT_FALSE(shown(c.toast));
        }
    }
    // A QPointer reads null once the login screen is destroyed, instead of dangling.
    QPointer<LoginViewController> login;
};

TEST_F(SmsFormTest, RegistrationChecksInOrderAndSendsNothingUntilTheyPass) {
    auto* screen = open<RegisterViewController>();
    EXPECT_EQ(screen->naviBar()->title(), "注册");
    expectChecks(screen, "请确认密码");
    // Every case fails one check, so no request may have been recorded.
    EXPECT_TRUE(peer->requests().empty());
}

TEST_F(SmsFormTest, ResetChecksInOrderAndSendsNothingUntilTheyPass) {
    auto* screen = open<ForgetPasswordViewController>();
    EXPECT_EQ(screen->naviBar()->title(), "找回密码");
    expectChecks(screen, "请重复新密码");
    EXPECT_TRUE(peer->requests().empty());
}

// textField(field, change) answers whether one proposed edit is accepted. The cases call it
// directly, then the same rules are seen through typed text.
TEST_F(SmsFormTest, TypingRules) {
    auto* screen = open<RegisterViewController>();
    const auto change = [](const QString& text, int start, int length, const QString& with) {
        return kit::TextChange{text, start, length, with};
    };
    struct Case {
        kit::TextField* field;
        kit::TextChange change;
        bool accepted;
    };
    // The phone field takes a tenth-to-eleventh digit but refuses a twelfth, and deleting at
    // eleven is allowed. A single space is refused in every field, while a longer replacement
    // holding blanks, six spaces or c d, is accepted.
    const Case cases[] = {
        {screen->phone_num_tf, change("1380013800", 10, 0, "0"), true},
        {screen->phone_num_tf, change("13800138000", 11, 0, "1"), false},
        {screen->phone_num_tf, change("13800138000", 10, 1, ""), true},
        // A paste while shorter than the limit may carry the number past it.
        {screen->phone_num_tf, change("138", 3, 0, "0013800000000"), true},
        {screen->phone_num_tf, change("138", 3, 0, " "), false},
        {screen->verifi_tf, change("12", 2, 0, " "), false},
        {screen->password_tf, change("", 0, 0, " "), false},
        {screen->surePassword_tf, change("ab", 1, 0, " "), false},
        // Blanks arrive in one piece.
        {screen->password_tf, change("", 0, 0, "      "), true},
        {screen->surePassword_tf, change("ab", 2, 0, "c d"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(screen->textField(c.field, c.change), c.accepted)
            << c.field->objectName() << " '" << c.change.replacement << "'";

    // The rules hold for what is typed, too.
    support::type(screen->phone_num_tf, "138 0013 80001");
    // Typed one character at a time, the three spaces are refused and the twelve digits
    // 138001380001 stop at the eleventh, leaving 13800138000.
    EXPECT_EQ(screen->phone_num_tf->text(), "13800138000");
    support::type(screen->password_tf, "a b c");
    // Spaces typed between letters are dropped one by one, so a b c becomes abc.
    EXPECT_EQ(screen->password_tf->text(), "abc");
}

// The code button checks the number's format itself, unlike the send button, and starts the
// countdown only after the server has answered.
TEST_F(SmsFormTest, TheCodeButtonChecksTheNumberThenCountsDownOnceTheServerConfirms) {
    // The answer to sms/sendCommonCode is held until held.release(), so the test can tap again
    // while the first request is in flight.
    holdAnswer("sms/sendCommonCode", QJsonValue::Null);
    auto* screen = open<RegisterViewController>();
    SmsCountdownButton* button = screen->verifi_btn;
    const QString title = button->text();

    // Empty, ten digits, a leading 2 and a trailing letter each get the same toast and send
    // nothing.
    for (const QString bad : {"", "1380013800", "23800138000", "1380013800a"}) {
        screen->phone_num_tf->setText(bad);
        support::tap(button);
        EXPECT_TRUE(shown("请输入正确的手机号")) << bad;
        // 1.6 s lets this toast expire before the next number is tried.
        advance(1.6);
        EXPECT_FALSE(shown("请输入正确的手机号"));
    }
    EXPECT_TRUE(peer->requests().empty());

    screen->phone_num_tf->setText("13900139000");
    support::tap(button);
    support::tap(button); // before the answer: one request per intent
    // While the answer is held the button keeps its title: a tap alone starts no countdown.
    EXPECT_EQ(button->text(), title);
    held.release();
    ASSERT_TRUE(idle());
    const auto requests = sent("sms/sendCommonCode");
    ASSERT_EQ(requests.size(), 1u);
    // Only the phone number goes in the form.
    EXPECT_EQ(requests[0].form, (QMap<QString, QString>{{"phone", "13900139000"}}));

    // The count starts at 60 and drops one per second. After 1 s it reads 59, after 59 s in all it
    // reads 1 and is still disabled, and at 60 s it shows the plain retry title and is enabled
    // again.
    EXPECT_EQ(button->text(), "重新获取(60)");
    EXPECT_FALSE(button->isEnabled());
    advance(1);
    EXPECT_EQ(button->text(), "重新获取(59)");
    advance(58);
    EXPECT_EQ(button->text(), "重新获取(1)");
    EXPECT_FALSE(button->isEnabled());
    advance(1);
    EXPECT_EQ(button->text(), "重新获取");
    EXPECT_TRUE(button->isEnabled());
    // Five more seconds leave the title unchanged, so the timer stopped at zero rather than
    // counting below it.
    advance(5);
    EXPECT_EQ(button->text(), "重新获取");
}

// A refusal with code 1 shows the server's own message as the toast and leaves the button as it
// was.
TEST_F(SmsFormTest, ARefusedCodeRequestStartsNoCountdown) {
    answer("sms/sendForgetPwdCode", QJsonValue::Null, "1", "该手机号未注册");
    auto* screen = open<ForgetPasswordViewController>();
    const QString title = screen->verifi_btn->text();
    screen->phone_num_tf->setText("13900139000");
    support::tap(screen->verifi_btn);
    ASSERT_TRUE(idle());
    EXPECT_EQ(sent("sms/sendForgetPwdCode").size(), 1u);
    EXPECT_TRUE(shown("该手机号未注册"));
    // Title and enabled state match the opening ones, so no countdown began.
    EXPECT_EQ(screen->verifi_btn->text(), title);
    EXPECT_TRUE(screen->verifi_btn->isEnabled());
}

// A successful registration is followed at once by a login with the same number and password
// digest, and the login's answer fills the session and the stored settings.
TEST_F(SmsFormTest, RegistrationLogsTheNewUserInAndKeepsWhatItSent) {
    answer("user/register", QJsonValue::Null);
    answer("user/login", user("77"));
    kit::AnalyticsService::shared().reset();
    auto* screen = open<RegisterViewController>();
    // The number's form is the server's to judge at this step.
    fill(screen, "1390013900", "4321", "secret1", "secret1");
    // The second tap comes before the answers arrive and must not add a request.
    support::tap(screen->sureButton);
    support::tap(screen->sureButton);
    ASSERT_TRUE(idle());

    // Both requests carry digestOf the password, not its text.
    const auto registered = sent("user/register");
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].form, (QMap<QString, QString>{{"phone", "1390013900"},
                                                          {"verifyCode", "4321"},
                                                          {"password", digestOf("secret1")}}));
    const auto logins = sent("user/login");
    ASSERT_EQ(logins.size(), 1u);
    // The login adds the device token and device type the fixture supplies.
    EXPECT_EQ(logins[0].form, (QMap<QString, QString>{{"phone", "1390013900"},
                                                      {"deviceToken", "device-token-1"},
                                                      {"deviceType", "ios"},
                                                      {"password", digestOf("secret1")}}));
    EXPECT_TRUE(shown("注册成功")) << shownList();
    EXPECT_TRUE(QVBUserInfo::shareUserInfos()->currentLogined());
    EXPECT_EQ(QVBUserInfo::shareUserInfos()->userid(), "77");
    // The number and the digest are kept for later logins.
    EXPECT_EQ(LoginSettings::userName(), "1390013900");
    EXPECT_EQ(LoginSettings::passwordDigest(), digestOf("secret1"));
    // The registration's login leaves the analytics service without a signed-in user.
    EXPECT_TRUE(kit::AnalyticsService::shared().record().signedInUser.isEmpty());
    advance(0.5);
    // Half a second later the login stack is gone and its pointer reads null. The success toast
    // outlasts it and is gone 1.5 s later.
    EXPECT_FALSE(stack);
    advance(1.5);
    EXPECT_FALSE(shown("注册成功"));
}

// When the login after a successful registration is refused, nothing of the login is kept and the
// form stays on top for another try.
TEST_F(SmsFormTest, ARefusedLoginAfterRegistrationLeavesTheUserOnTheForm) {
    answer("user/register", QJsonValue::Null);
    answer("user/login", QJsonValue::Null, "1", "登录失败");
    auto* screen = open<RegisterViewController>();
    fill(screen, "13900139000", "4321", "secret1", "secret1");
    support::tap(screen->sureButton);
    ASSERT_TRUE(idle());
    EXPECT_EQ(sent("user/login").size(), 1u);
    EXPECT_TRUE(shown("登录失败"));
    EXPECT_FALSE(QVBUserInfo::shareUserInfos()->currentLogined());
    EXPECT_TRUE(LoginSettings::userName().isNull());
    EXPECT_FALSE(LoginSettings::hasPassword());
    EXPECT_EQ(stack->topViewController(), screen);
}

TEST_F(SmsFormTest, TheTermsLineOpensTheTermsAndStopsTheCountdown) {
    answer("sms/sendCommonCode", QJsonValue::Null);
    auto* screen = open<RegisterViewController>();
    screen->phone_num_tf->setText("13900139000");
    support::tap(screen->verifi_btn);
    ASSERT_TRUE(idle());
    advance(3);
    // Three seconds after the server's answer the count reads 57 of 60.
    ASSERT_EQ(screen->verifi_btn->text(), "重新获取(57)");

    // Exactly one 《 marks the bracketed terms title within the line.
    EXPECT_EQ(screen->protocolLabel->text().count("《"), 1);
    support::tap(screen->protocolLabel);
    advance(0.5);
    auto* page = qobject_cast<BaseHtmlViewController*>(stack->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->htmlTitle(), "用户使用条款及服务协议");
    EXPECT_EQ(page->htmlUrl(), peer->url("html5/forapp/xy_user.html"));
    // Going to the terms puts the code button back to its plain title and enables it. The next
    // five seconds show no count, so the countdown was stopped, not only repainted.
    EXPECT_EQ(screen->verifi_btn->text(), "重新获取");
    EXPECT_TRUE(screen->verifi_btn->isEnabled());
    advance(5);
    EXPECT_EQ(screen->verifi_btn->text(), "重新获取");
}

// protocolRichText leaves the first seven characters as they are and makes everything after them
// red. It escapes markup, so the plain text comes back unchanged.
TEST(RegisterTermsTest, OnlyTheTermsAreRedAsFarAsTheTextGoes) {
    struct Case {
        QString text;
        QString red;
    };
    const Case cases[] = {
        {RegisterViewController::protocolText(), "《用户使用条款及服务协议》"},
        {"0123456789", "789"},
        {"0123456", ""},
        {"", ""},
        {"0123456<b>&</b>", "<b>&</b>"},
    };
    for (const Case& c : cases) {
        QLabel label;
        label.setText(RegisterViewController::protocolRichText(c.text));
        QTextDocument document;
        // The label's text is parsed again as HTML so each fragment's colour can be read. The
        // round trip must give back the input, which with <b>&</b> shows the markup characters
        // were escaped and not applied.
        document.setHtml(label.text());
        EXPECT_EQ(document.toPlainText(), c.text);
        QString red;
        // Collects, in document order, the text of every fragment drawn in the system red.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().foreground().color() == ui::systemRedColor())
                    red += it.fragment().text();
        EXPECT_EQ(red, c.red) << c.text;
    }
}

// The layout values are set for a 667-high screen and scaled by height/667 on others. At 568 the
// phone top becomes 568 × 120 / 667 ≈ 102.2. A 480-high screen takes fixed registration values and
// a partly fixed reset layout instead.
TEST(SmsFormLayoutTest, ConstantsFollowTheScreenHeight) {
    struct Case {
        QSize size;
        double phoneTop;
        double distance;
        double registerSpacing;
        double resetDistance;
        double resetSpacing;
    };
    const Case cases[] = {
        {{375, 667}, 120, 17, 50, 17, 50},
        {{320, 568},
         568 * 120 / 667.0,
         568 * 17 / 667.0,
         568 * 50 / 667.0,
         568 * 17 / 667.0,
         568 * 50 / 667.0},
    };
    for (const Case& c : cases) {
        // The window of the case's size exists while setLoginConrest runs, and the values checked
        // follow its height.
        kit::Window window(c.size);
        RegisterViewController registration;
        registration.setLoginConrest();
        EXPECT_DOUBLE_EQ(registration.phoneTop, c.phoneTop);
        EXPECT_DOUBLE_EQ(registration.distance1, c.distance);
        EXPECT_DOUBLE_EQ(registration.distance3, c.distance);
        EXPECT_DOUBLE_EQ(registration.sureBtnHeight, c.registerSpacing);
        ForgetPasswordViewController reset;
        reset.setLoginConrest();
        EXPECT_DOUBLE_EQ(reset.phoneTop, c.phoneTop);
        EXPECT_DOUBLE_EQ(reset.distance2, c.resetDistance);
        EXPECT_DOUBLE_EQ(reset.sureBtnheight, c.resetSpacing);
    }
    // On a 480-high screen registration uses the fixed numbers 70, 18 and 20. Reset still scales
    // its phone top, 480 × 120 / 667 ≈ 86.4, but fixes distance1 at 20 and sureBtnheight at 30.
    kit::Window small(QSize(320, 480));
    RegisterViewController registration;
    registration.setLoginConrest();
    EXPECT_EQ(registration.phoneTop, 70);
    EXPECT_EQ(registration.distance2, 18);
    EXPECT_EQ(registration.sureBtnHeight, 20);
    ForgetPasswordViewController reset;
    reset.setLoginConrest();
    EXPECT_DOUBLE_EQ(reset.phoneTop, 480 * 120 / 667.0);
    EXPECT_EQ(reset.distance1, 20);
    EXPECT_EQ(reset.sureBtnheight, 30);
}

} // namespace
