/*
 * Drives the app's root window against a fake API peer to check logging out and logging in again.
 * SetUp answers the user and message paths with the peer's expiry code whenever a request carries
 * no token, logs a customer in as token-1 with stored login details, and opens the Mine tab. The
 * tests then log out through the profile menu and count requests sent without a token, and check
 * that the expiry alert text never shows. putBack clears the session and the stored login details
 * so that nothing carries over.
 */
#include "account/login/LoginSettings.h"
#include "account/login/LoginViewController.h"
#include "account/mine/MineViewController.h"
#include "account/profile/MyInfoEditViewController.h"
#include "app/RootViewController.h"
#include "kit/data/UserDefaults.h"
#include "kit/lists/TableView.h"
#include "kit/screens/AlertView.h"
#include "kit/screens/TabBarController.h"
#include "kit/text/TextField.h"
#include "session/QVBUserInfo.h"
#include "support/ApiPeer.h"
#include "support/Harness.h"
#include "support/HeldAnswer.h"
#include "support/RootWindow.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString kUser = QStringLiteral("user/userBaseInfo/get");
const QString kMessages = QStringLiteral("user/message/get");
const QString kExpired = QStringLiteral("您的登录信息已过期，请重新登录");

// Builds the peer's answer as compact JSON with code, an empty message and data; code defaults to
// "0".
support::ApiPeer::Reply envelope(const QJsonValue& data, const QString& code = "0") {
    support::ApiPeer::Reply reply;
    reply.body = QJsonDocument(QJsonObject{{"code", code}, {"message", ""}, {"data", data}})
                     .toJson(QJsonDocument::Compact);
    return reply;
}

// The server's rule for what needs a session: no token, no answer but an expired session.
support::ApiPeer::Reply answerFor(const support::ApiPeer::Request& request,
                                  const QJsonValue& data) {
    // An empty token gets code "-300" with null data, so a request sent after logout shows up both
    // in withoutToken and, if the app reacts to it, as the expiry alert.
    return request.form.value("token").isEmpty() ? envelope(QJsonValue::Null, "-300")
                                                 : envelope(data);
}

// The app's root in a phone window with an API peer and a customer logged in as "token-1", the
// Mine tab shown.
class LogoutTest : public support::RootWithPeerTest {
protected:
    void SetUp() override {
        RootWithPeerTest::SetUp();
        // Handlers are registered before openRoot so the requests made while the root opens are
        // already answered.
        peer->on(kUser, [](const support::ApiPeer::Request& request) {
            return answerFor(request, QJsonObject{{"nickName", "小明"}});
        });
        peer->on(kMessages, [](const support::ApiPeer::Request& request) {
            return answerFor(request, QJsonObject{{"data", QJsonArray()}});
        });
        QVBUserInfo* session = QVBUserInfo::shareUserInfos();
        session->setUserinfoWithdic(QJsonObject{{"token", "token-1"}});
        session->setCurrentLogined(true);
        LoginSettings::store(QStringLiteral("13800138000"), QStringLiteral("DIGEST"));
        openRoot();
        tabs = root->mainTabBarController();
        // Index 2 of the tab bar is taken as the Mine tab throughout these tests.
        mine = qobject_cast<MineViewController*>(tabs->viewControllers().at(2));
        tapTab(2);
        ASSERT_EQ(tabs->selectedIndex(), 2);
        settle();
    }
    void putBack() override {
        QVBUserInfo::shareUserInfos()->setUserinfoWithdic(QJsonObject{});
        QVBUserInfo::shareUserInfos()->setCurrentLogined(false);
        LoginSettings::removePassword();
        kit::UserDefaults::standardUserDefaults().removeObjectForKey(LoginSettings::kUserNameKey);
    }

    void tapTab(int index) {
        support::tap(tabs->tabButton(index));
        advance(0.5);
    }
    // Waits for outstanding requests, except those to the held paths, then runs every pending
    // timer so delayed work takes place.
    void settle(const QStringList& held = {}) {
        support::waitForNetworkIdle(held);
        clock->flush();
    }
    // 退出登录 in the profile menu, opened from the Mine tab.
    void logOut() {
        support::tap(mine->checkInfoButton);
        advance(0.5);
        auto* menu = qobject_cast<MyInfoEditViewController*>(root->topViewController());
        ASSERT_TRUE(menu);
        // Selects the LogOut row directly on the menu's table, rather than tapping a cell.
        menu->didSelectRowAtIndexPath(menu->tableView(), {0, MyInfoEditViewController::LogOut});
        advance(1);
    }
    // The requests to a path sent without a session.
    int withoutToken(const QString& path) const {
        int count = 0;
        for (const auto& request : peer->requestsTo(path))
            count += request.form.value("token").isEmpty() ? 1 : 0;
        return count;
    }
    bool isShown(const QString& text) const {
        return support::visibleTexts(window.get()).contains(text);
    }

    kit::TabBarController* tabs = nullptr;
    MineViewController* mine = nullptr;
};

TEST_F(LogoutTest, ALogoutAsksNothingWithoutASessionAndNeverShowsTheExpiryAlert) {
    // Counts and the selected tab are checked after both rounds; the second round must log in
    // again by hand because the first one logged out.
    for (const bool messagePage : {false, true}) {
        SCOPED_TRACE(messagePage ? "the message page open" : "the wallet page open");
        if (messagePage) {
            QVBUserInfo::shareUserInfos()->setUserinfoWithdic(QJsonObject{{"token", "token-1"}});
            QVBUserInfo::shareUserInfos()->setCurrentLogined(true);
            tapTab(2);
            mine->itemAction(MineViewController::kItemTagBase + MineViewController::Messages);
            settle();
            // Makes sure the messages page really asked the peer with a session, so a zero count
            // afterwards means nothing was sent after logout.
            ASSERT_FALSE(peer->requestsTo(kMessages).empty());
        }
        logOut();
        settle();
        advance(1);
        // A logout returns to the first tab.
        EXPECT_EQ(tabs->selectedIndex(), 0);
        EXPECT_EQ(withoutToken(kUser), 0);
        EXPECT_EQ(withoutToken(kMessages), 0);
        EXPECT_FALSE(isShown(kExpired));
        EXPECT_FALSE(QVBUserInfo::shareUserInfos()->currentLogined());
    }
}

// The Mine tab asks for the user of the session it shows: a login while the earlier session's
// answer is on its way is asked for when the tab shows, and that late answer changes nothing.
TEST_F(LogoutTest, ALoginWhileTheEarlierSessionsAnswerIsOnItsWayIsAskedFor) {
    HeldAnswer earlier;
    // Only token-1 requests are held until release; any other token is answered at once with the
    // new user's name.
    peer->on(kUser, [held = earlier.handler(envelope(QJsonObject{{"nickName", "上一个用户"}}))](
                        const support::ApiPeer::Request& request) {
        if (request.form.value("token") == "token-1")
            return held(request);
        return answerFor(request, QJsonObject{{"nickName", "新用户"}});
    });
    tapTab(0);
    tapTab(2);
    // SetUp sent the first user request; showing the Mine tab again sends the second, which is
    // held.
    ASSERT_TRUE(support::waitFor([&] { return peer->requestsTo(kUser).size() == 2; }));
    logOut();

    // Logging in again, through the Mine tab's gate.
    peer->on("user/login", [](const support::ApiPeer::Request&) {
        return envelope(QJsonObject{{"token", "token-2"}, {"nickName", "新用户"}});
    });
    // Mine shown while logged out presents the login screen in a navigation stack on the first
    // tab's controller, not in the Mine tab.
    tapTab(2);
    kit::ViewController* home = tabs->viewControllers().at(0);
    auto* stack = qobject_cast<kit::NavigationController*>(home->presentedViewController());
    ASSERT_TRUE(stack);
    auto* login = qobject_cast<LoginViewController*>(stack->topViewController());
    ASSERT_TRUE(login);
    login->user_tf->setText(QStringLiteral("13900139000"));
    login->password_tf->setText(QStringLiteral("secret"));
    support::tap(login->loginButton);
    ASSERT_TRUE(support::waitFor([] { return QVBUserInfo::shareUserInfos()->currentLogined(); }));
    // Gives the login screen time to be dismissed before checking that nothing is presented.
    advance(1.5);
    ASSERT_EQ(home->presentedViewController(), nullptr);

    tapTab(2);
    ASSERT_EQ(tabs->selectedIndex(), 2);
    ASSERT_TRUE(support::waitFor([&] {
        const auto sent = peer->requestsTo(kUser);
        return !sent.empty() && sent.back().form.value("token") == "token-2";
    }));
    // The held token-1 answer is left out of the wait, so this returns once the token-2 answer has
    // been handled.
    settle({kUser});
    // The late token-1 answer arrives only now, after the new session's answer, so the checks
    // below catch it if it overwrites the name or token.
    earlier.release();
    settle();
    EXPECT_EQ(QVBUserInfo::shareUserInfos()->nickName(), "新用户");
    EXPECT_EQ(QVBUserInfo::shareUserInfos()->token(), "token-2");
    EXPECT_EQ(mine->nick_name->text(), "新用户");
    EXPECT_EQ(withoutToken(kUser), 0);
    EXPECT_FALSE(isShown(kExpired));
}

} // namespace
