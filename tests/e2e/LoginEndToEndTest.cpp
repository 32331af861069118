/*
 * The account flows (registration, logout, login, password change and a refused password) are run
 * through the real screens against the demo store. Each flow checks the session singleton, the
 * saved login settings and the store's password digests. SetUp clears the saved user name,
 * password and login state before the base SetUp, then remembers the demo account's digest.
 * TearDown writes that digest back and logs out, because the password change alters the store that
 * the other tests share.
 */
#include "EndToEndFixture.h"

#include "DemoStore.h"
#include "DemoUser.h"

#include "account/login/EditPasswordViewController.h"
#include "account/login/LoginSettings.h"
#include "account/login/LoginViewController.h"
#include "account/login/RegisterViewController.h"
#include "kit/data/UserDefaults.h"
#include "kit/screens/TabBarController.h"
#include "kit/text/TextField.h"
#include "session/QVBUserInfo.h"
#include "ui/SmsCountdownButton.h"

#include <QPushButton>
#include <QToolButton>

namespace {

class LoginEndToEndTest : public EndToEndTest {
protected:
    void SetUp() override {
        kit::UserDefaults& defaults = kit::UserDefaults::standardUserDefaults();
        defaults.setObject(QStringLiteral("1"), QStringLiteral("isFirstLaunch"));
        defaults.removeObjectForKey(LoginSettings::kUserNameKey);
        LoginSettings::removePassword();
        QVBUserInfo::shareUserInfos()->setCurrentLogined(false);
        EndToEndTest::SetUp();
        // The store is locked only while the digest is read, and the lock is released at the end
        // of SetUp.
        std::lock_guard lock(store().mutex());
        m_demoDigest = store().user(kDemoPhone)->passwordDigest;
    }
    void TearDown() override {
        {
            // Other tests of this program log in with the demo account's own password.
            std::lock_guard lock(store().mutex());
            // Without this restore, later tests would fail to log in with the demo account's own
            // password.
            store().user(kDemoPhone)->passwordDigest = m_demoDigest;
        }
        QVBUserInfo::shareUserInfos()->setCurrentLogined(false);
        LoginSettings::removePassword();
        EndToEndTest::TearDown();
    }

    void logIn(const QString& phone, const QString& password) {
        submitLogin(openLogin(), phone, password);
        // If submitLogin stopped on an assertion, returning here skips the wait. The caller's own
        // checks then report the fault.
        if (HasFatalFailure())
            return;
        // One second on the test clock lets the login finish and its screen close.
        advance(1);
    }
    // As the Mine tab's logout does.
    static void logOut() {
        QVBUserInfo::shareUserInfos()->setCurrentLogined(false);
        LoginSettings::removePassword();
    }

    QString m_demoDigest;
};

TEST_F(LoginEndToEndTest, RegisterLogOutLogInChangeThePasswordAndLogInAgain) {
    // This is a number the demo store does not yet hold; registration adds it.
    const QString phone = QStringLiteral("13912340001");
    LoginViewController* login = openLogin();
    ASSERT_TRUE(login) << shownList().toStdString();
    tapText(QStringLiteral("注册账号"));
    advance(0.5);
    auto* registration =
        qobject_cast<RegisterViewController*>(login->navigationController()->topViewController());
    ASSERT_TRUE(registration);
    support::type(registration->phone_num_tf, phone);
    tapText(QStringLiteral("获取验证码"));
    // The countdown text showing proves that the code request was accepted.
    ASSERT_TRUE(untilShown(QStringLiteral("重新获取(60)"))) << shownList().toStdString();
    // The demo store's config gives the SMS code that registration accepts.
    support::type(registration->verifi_tf, store().config().smsCode);
    support::type(registration->password_tf, QStringLiteral("first-pass"));
    support::type(registration->surePassword_tf, QStringLiteral("first-pass"));
    tapNamed(QStringLiteral("login_btn"));
    ASSERT_TRUE(until([] { return QVBUserInfo::shareUserInfos()->currentLogined(); }))
        << shownList().toStdString();
    EXPECT_TRUE(isShown(QStringLiteral("注册成功")));
    EXPECT_EQ(LoginSettings::userName(), phone);
    {
        std::lock_guard lock(store().mutex());
        ASSERT_TRUE(store().user(phone));
        // The saved digest must equal the one the store now holds for the new account.
        EXPECT_EQ(LoginSettings::passwordDigest(), store().user(phone)->passwordDigest);
    }
    advance(2);
    // After two seconds, nothing is presented over the home tab, so the registration screens have
    // closed.
    EXPECT_EQ(root->mainTabBarController()->viewControllers().value(0)->presentedViewController(),
              nullptr);

    logOut();
    login = openLogin();
    ASSERT_TRUE(login);
    // logOut keeps the user name, so the login screen opens filled in with the registered phone.
    EXPECT_EQ(login->user_tf->text(), phone);
    // This login screen is closed because logIn opens its own.
    login->dismissViewControllerAnimated(false);
    logIn(kDemoPhone, QStringLiteral("123456"));
    EXPECT_EQ(LoginSettings::userName(), kDemoPhone);
    support::tap(root->mainTabBarController()->tabButton(2));
    EXPECT_EQ(root->mainTabBarController()->selectedIndex(), 2);

    auto* change = push(new EditPasswordViewController);
    support::type(change->oldPassword_tf, QStringLiteral("123456"));
    support::type(change->pasword_tf, QStringLiteral("second-pass"));
    support::type(change->surePassword_tf, QStringLiteral("second-pass"));
    tapText(QStringLiteral("确定"));
    ASSERT_TRUE(untilShown(QStringLiteral("修改成功"))) << shownList().toStdString();
    ASSERT_TRUE(until([&] { return !top<EditPasswordViewController>(); }));
    {
        std::lock_guard lock(store().mutex());
        // After the change, the saved digest must equal the store's new one, so a saved login can
        // work without the old password.
        EXPECT_EQ(LoginSettings::passwordDigest(), store().user(kDemoPhone)->passwordDigest);
    }

    logOut();
    root->mainTabBarController()->setSelectedIndex(0);
    // Only the new password can succeed now, and a non-null nickname shows that the profile was
    // fetched.
    logIn(kDemoPhone, QStringLiteral("second-pass"));
    EXPECT_EQ(QVBUserInfo::shareUserInfos()->nickName().isNull(), false);
}

TEST_F(LoginEndToEndTest, AWrongPasswordKeepsTheUserOut) {
    LoginViewController* login = openLogin();
    ASSERT_TRUE(login);
    support::type(login->user_tf, kDemoPhone);
    support::type(login->password_tf, QStringLiteral("wrong"));
    tapText(QStringLiteral("登录"));
    ASSERT_TRUE(untilShown(QStringLiteral("用户名或密码错误"))) << shownList().toStdString();
    EXPECT_FALSE(QVBUserInfo::shareUserInfos()->currentLogined());
    // A refused login must save no password.
    EXPECT_FALSE(LoginSettings::hasPassword());
}

} // namespace
