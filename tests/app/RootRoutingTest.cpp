/*
 * Tests how the app's root reacts to a device token, to push notifications and to expired
 * sessions, all through the delegate and an API peer that answers each request as a case sets it
 * up. A device token triggers an automatic login with the name and digest kept by LoginSettings. A
 * login answer that fails, or that is overtaken by another login or a logout, must leave the
 * session as it was. A notification's "page" decides which alert is shown and which screen its
 * button opens. Every test shares the QVBUserInfo singleton, which SetUp clears before openRoot
 * and putBack resets afterwards.
 */
#include "account/login/LoginSettings.h"
#include "account/login/LoginViewController.h"
#include "account/messages/MyMessageListViewController.h"
#include "app/AppDelegate.h"
#include "app/RootViewController.h"
#include "kit/data/UserDefaults.h"
#include "kit/screens/AlertView.h"
#include "kit/screens/Application.h"
#include "kit/services/AnalyticsService.h"
#include "net/HttpClient.h"
#include "session/QVBUserInfo.h"
#include "support/ApiPeer.h"
#include "support/Harness.h"
#include "support/RootWindow.h"
#include "wallet/orders/WaitPayViewController.h"
#include "wallet/records/MyWalletDetailViewController.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace {

// Stored with kName through LoginSettings::store; the login form is expected to carry it unchanged
// as "password".
const QString kDigest = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
// Sent as the "phone" field of the automatic login.
const QString kName = QStringLiteral("13800138000");

// Builds the server's envelope as compact JSON {code, message, data}. These tests treat code "0"
// as success, "1" as a refusal and "-300" as an expired session.
support::ApiPeer::Reply envelope(const QJsonValue& data, const QString& code = "0",
                                 double delay = 0) {
    support::ApiPeer::Reply reply;
    reply.body = QJsonDocument(QJsonObject{{"code", code}, {"message", "m"}, {"data", data}})
                     .toJson(QJsonDocument::Compact);
    reply.delaySeconds = delay;
    return reply;
}

// The login answer's data. The id is built from the token, so "t1" gives "u-t1", which the
// analytics record is checked against.
QJsonObject user(const QString& token) {
    return {{"token", token}, {"id", "u-" + token}, {"nickName", "小明"}};
}

// A push in the platform's shape, with the alert under "aps". An invalid page leaves the "page"
// key out, which is how the missing-page case is built.
QVariantMap payload(const QVariant& page, const QVariant& alert = QStringLiteral("您有新消息")) {
    QVariantMap map{{"aps", QVariantMap{{"alert", alert}}}};
    if (page.isValid())
        map.insert("page", page);
    return map;
}

// The app's root in a phone window, an API peer, the delegate that turns the platform's push
// callbacks into app notifications, and a logged-out session with nothing stored.
class RootRoutingTest : public support::RootWithPeerTest {
protected:
    // Clears the login flag, the token, the pending launch notification, the stored password and
    // the analytics record before openRoot, so the root starts logged out and has nothing to log
    // in with.
    void SetUp() override {
        RootWithPeerTest::SetUp();
        QVBUserInfo* session = session_();
        session->setCurrentLogined(false);
        session->setToken({});
        session->setIslaunchFormNotifi(false);
        session->setNotificationParms({});
        LoginSettings::removePassword();
        kit::AnalyticsService::shared().reset();
        openRoot();
    }
    // Resets the singleton session and the stored password, so no later suite inherits a logged-in
    // customer or a pending launch notification.
    void putBack() override {
        session_()->setCurrentLogined(false);
        session_()->setIslaunchFormNotifi(false);
        LoginSettings::removePassword();
    }

    // Static so that case lambdas with no captures can still reach the shared session.
    static QVBUserInfo* session_() { return QVBUserInfo::shareUserInfos(); }

    // 32 bytes of 0x5a; the login form is expected to carry them hex-encoded as "5a" repeated 32
    // times, 64 characters in all.
    void deliverToken() {
        delegate.didRegisterForRemoteNotificationsWithDeviceToken(QByteArray(32, '\x5a'));
    }
    // Runs until every login request sent has been answered and handled.
    void settle() {
        // Waits until the root reports no automatic login in flight, then flushes the clock so
        // whatever the answer queued also runs.
        support::waitFor([&] { return !root->isAutoLoginInFlight(); });
        clock->flush();
    }
    // Only sets the flag and sends no request, which is all notification routing looks at.
    void logIn() { session_()->setCurrentLogined(true); }
    // The notification alerts on screen, the topmost last. (The home tab's own requests may
    // show toasts of their own meanwhile.)
    QList<kit::AlertView*> alerts() const {
        QList<kit::AlertView*> found;
        // Only alerts tagged as a notification or a notice count, so the home tab's toasts never
        // change the totals.
        for (kit::AlertView* alert : window->findChildren<kit::AlertView*>())
            if (alert->isShowing() && (alert->tag() == RootViewController::kNotificationAlertTag ||
                                       alert->tag() == RootViewController::kNoticeAlertTag))
                found.append(alert);
        return found;
    }
    int alertsShown() const { return int(alerts().size()); }
    // The top alert's title, message and buttons as drawn.
    QStringList topAlert() const {
        const QList<kit::AlertView*> shown = alerts();
        // An empty list when nothing is shown, so a comparison fails with a readable difference
        // instead of touching a missing alert.
        return shown.isEmpty() ? QStringList() : support::visibleTexts(shown.last());
    }
    void tapOnTopAlert(const QString& button) {
        const QList<kit::AlertView*> shown = alerts();
        // These ASSERTs return only from this helper; the calling test goes on after the failure
        // is recorded.
        ASSERT_FALSE(shown.isEmpty()) << "no alert";
        QWidget* widget = support::findByText(shown.last(), button);
        ASSERT_TRUE(widget) << button.toStdString() << " not shown";
        support::tap(widget);
        // Gives the alert time to close and any pushed screen time to finish its transition.
        advance(0.5);
    }

    AppDelegate delegate;
};

TEST_F(RootRoutingTest, TheTokenLogsInWithTheStoredDigestOnce) {
    // Nothing stored: the token alone sends nothing.
    deliverToken();
    settle();
    EXPECT_TRUE(peer->requestsTo("user/login").empty());

    LoginSettings::store(kName, kDigest);
    peer->on("user/login", [](const auto&) { return envelope(user("t1")); });
    deliverToken();
    // The platform hands the token over again while the first login is on its way.
    deliverToken();
    settle();
    const auto sent = peer->requestsTo("user/login");
    // Exactly one request shows that the second token, delivered while the first login was in
    // flight, was ignored.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().form.value("phone"), kName);
    // The stored password already is the digest the server wants.
    EXPECT_EQ(sent.front().form.value("password"), kDigest);
    EXPECT_EQ(sent.front().form.value("deviceType"), "ios");
    EXPECT_EQ(sent.front().form.value("deviceToken"), QString("5a").repeated(32));
    EXPECT_TRUE(session_()->currentLogined());
    EXPECT_EQ(session_()->token(), "t1");
    // The analytics user comes from the answer's id, not from its token.
    EXPECT_EQ(kit::AnalyticsService::shared().record().signedInUser, "u-t1");

    // Once answered, the next token logs in again.
    deliverToken();
    settle();
    EXPECT_EQ(peer->requestsTo("user/login").size(), 2u);
}

// The name lives in the user defaults, the digest in the credential store: when the defaults
// file is damaged, the digest alone must not be sent with an empty phone number.
TEST_F(RootRoutingTest, ADigestWithoutItsStoredNameLogsNoOneIn) {
    LoginSettings::store(kName, kDigest);
    peer->on("user/login", [](const auto&) { return envelope(user("t1")); });
    // A truncated object, a name of only spaces, and an array in place of an object: none of them
    // yields a usable name.
    for (const QByteArray& damaged :
         {QByteArray("{\"LoginUserName\":\"138"), QByteArray("{\"LoginUserName\":\"  \"}"),
          QByteArray("[\"13800138000\"]")}) {
        QFile file(kit::Application::dataFile(QStringLiteral("defaults.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
        file.close();
        // Makes the defaults reread the file that was written behind their back.
        kit::UserDefaults::standardUserDefaults().reload();
        deliverToken();
        settle();
        EXPECT_TRUE(peer->requestsTo("user/login").empty()) << damaged.toStdString();
        EXPECT_FALSE(session_()->currentLogined());
    }
    kit::UserDefaults::standardUserDefaults().setObject(QStringLiteral("1"), "isFirstLaunch");
}

TEST_F(RootRoutingTest, AnswersThatOpenNoSessionLeaveTheCustomerLoggedOut) {
    LoginSettings::store(kName, kDigest);
    // A pending launch notification, used to check that no failed login consumes it.
    session_()->setIslaunchFormNotifi(true);
    session_()->setNotificationParms(payload("feedback"));
    struct Case {
        const char* name;
        std::function<support::ApiPeer::Reply()> reply;
    };
    // No case here answers with data that is an object holding a token. Inserting
    // QJsonValue::Undefined into a QJsonObject drops the key, so "no data" sends an envelope
    // without "data".
    const std::vector<Case> cases = {
        {"refused", [] { return envelope(QJsonValue::Null, "1"); }},
        {"list", [] { return envelope(QJsonArray{user("t")}); }},
        {"text", [] { return envelope(QStringLiteral("ok")); }},
        {"no data", [] { return envelope(QJsonValue::Undefined); }},
        {"server error",
         [] {
             support::ApiPeer::Reply reply;
             reply.status = 500;
             reply.body = "busy";
             return reply;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler is replaced on every pass and captures the current case by reference, so
        // each token is answered with that case's reply.
        peer->on("user/login", [&](const auto&) { return c.reply(); });
        deliverToken();
        settle();
        // Leaves time for any alert to appear before the check that none did.
        advance(2);
        EXPECT_FALSE(session_()->currentLogined());
        EXPECT_TRUE(session_()->token().isEmpty());
        EXPECT_EQ(alertsShown(), 0);
        // The launch notification still waits for a login that succeeds.
        EXPECT_TRUE(session_()->islaunchFormNotifi());
    }
    // One request per case shows that each failure left the way open for the next token.
    EXPECT_EQ(peer->requestsTo("user/login").size(), cases.size());
}

TEST_F(RootRoutingTest, AnAnswerOvertakenByAnotherLoginOrLogoutIsDropped) {
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        bool loggedInAfter;
        QString tokenAfter;
    };
    // In each case something changes while the automatic login is on its way, and the answer
    // "auto" must not overwrite it.
    const std::vector<Case> cases = {
        {"logout",
         [] {
             session_()->setCurrentLogined(false);
             LoginSettings::removePassword();
         },
         false, ""},
        {"login by hand",
         [] {
             session_()->setCurrentLogined(true);
             session_()->setToken("by-hand");
         },
         true, "by-hand"},
        {"another account", [] { LoginSettings::store("13900139000", kDigest); }, false, ""},
        {"another password", [] { LoginSettings::setPasswordDigest("NEW"); }, false, ""},
    };
    peer->on("user/login", [](const auto&) { return envelope(user("auto")); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same state: logged out, credentials stored, a launch
        // notification pending.
        session_()->setCurrentLogined(false);
        session_()->setToken({});
        LoginSettings::store(kName, kDigest);
        session_()->setIslaunchFormNotifi(true);
        session_()->setNotificationParms(payload("order"));
        deliverToken();
        // Confirms the login is really in flight before the change happens; otherwise the case
        // would test nothing.
        ASSERT_TRUE(root->isAutoLoginInFlight());
        c.meanwhile();
        settle();
        EXPECT_EQ(session_()->currentLogined(), c.loggedInAfter);
        EXPECT_EQ(session_()->token(), c.tokenAfter);
        EXPECT_EQ(alertsShown(), 0);
    }
}

TEST_F(RootRoutingTest, TheLaunchNotificationShowsOnceAfterTheFirstAutomaticLogin) {
    LoginSettings::store(kName, kDigest);
    session_()->setIslaunchFormNotifi(true);
    session_()->setNotificationParms(payload("withdraw", "提现已到账"));
    peer->on("user/login", [](const auto&) { return envelope(user("t1")); });
    deliverToken();
    // Waits for the alert itself, since it is shown only after the login answer has been handled.
    support::waitFor([&] { return alertsShown() > 0; });
    clock->flush();
    // The user object was stored before the alert came.
    EXPECT_EQ(session_()->token(), "t1");
    EXPECT_EQ(topAlert(), (QStringList{"提醒", "提现已到账", "取消", "去看看"}));
    // The flag is cleared as soon as the alert shows, which is why the second login below shows no
    // alert.
    EXPECT_FALSE(session_()->islaunchFormNotifi());
    tapOnTopAlert("去看看");
    auto* records = qobject_cast<MyWalletDetailViewController*>(root->topViewController());
    ASSERT_TRUE(records);
    // A "withdraw" page opens the records screen of kind 3.
    EXPECT_EQ(records->selectType(), 3);

    deliverToken();
    settle();
    advance(1);
    EXPECT_EQ(peer->requestsTo("user/login").size(), 2u);
    EXPECT_EQ(alertsShown(), 0);
}

TEST_F(RootRoutingTest, NotificationsOfTheFourPagesOpenTheirScreen) {
    logIn();
    struct Case {
        QString page;
        std::function<bool(kit::ViewController*)> opened;
    };
    // Builds a check for the records screen of one kind: "feedback" expects 1, "withdraw" expects
    // 3.
    auto recordsOf = [](int type) {
        return [type](kit::ViewController* top) {
            auto* records = qobject_cast<MyWalletDetailViewController*>(top);
            return records && records->selectType() == type;
        };
    };
    const std::vector<Case> cases = {
        {"infomation",
         [](kit::ViewController* top) { return qobject_cast<MyMessageListViewController*>(top); }},
        {"feedback", recordsOf(1)},
        {"withdraw", recordsOf(3)},
        {"order",
         [](kit::ViewController* top) { return qobject_cast<WaitPayViewController*>(top); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        delegate.didReceiveRemoteNotification(payload(c.page));
        EXPECT_EQ(topAlert(), (QStringList{"提醒", "您有新消息", "取消", "去看看"}));
        // The root keeps the page of the latest notification, and the alert's button reads it from
        // there.
        EXPECT_EQ(root->turnType(), c.page);
        tapOnTopAlert("去看看");
        EXPECT_EQ(alertsShown(), 0);
        EXPECT_TRUE(c.opened(root->topViewController()));
        // Returns to the root so that the "取消" check below can count exactly one screen.
        root->popToRootViewControllerAnimated(false);
        advance(0.5);

        // "取消" only closes the alert.
        delegate.didReceiveRemoteNotification(payload(c.page));
        tapOnTopAlert("取消");
        EXPECT_EQ(root->viewControllers().size(), 1);
        EXPECT_EQ(alertsShown(), 0);
    }
}

// An unknown name, a missing key, a number and a null all get a single "知道了" button and open
// nothing.
TEST_F(RootRoutingTest, OtherPagesAreOnlyShown) {
    logIn();
    for (const QVariant& page : {QVariant(QStringLiteral("promotion")), QVariant(), QVariant(7),
                                 QVariant::fromValue(nullptr)}) {
        SCOPED_TRACE(page.toString().toStdString());
        delegate.didReceiveRemoteNotification(payload(page));
        EXPECT_EQ(topAlert(), (QStringList{"提醒", "您有新消息", "知道了"}));
        tapOnTopAlert("知道了");
        EXPECT_EQ(root->viewControllers().size(), 1);
        EXPECT_EQ(alertsShown(), 0);
    }
}

TEST_F(RootRoutingTest, TheAlertTextMayBeAnObjectWithABodyOrMissing) {
    // A body inside an alert object is used; an object without one gives empty text, a number
    // becomes its digits, and a missing or non-map "aps" gives empty text.
    EXPECT_EQ(RootViewController::alertText(
                  payload("order", QVariantMap{{"title", "标题"}, {"body", "正文"}})),
              "正文");
    EXPECT_EQ(RootViewController::alertText(payload("order", QVariantMap{{"title", "标题"}})), "");
    EXPECT_EQ(RootViewController::alertText(payload("order", 12)), "12");
    EXPECT_EQ(RootViewController::alertText({{"page", "order"}}), "");
    EXPECT_EQ(RootViewController::alertText({{"aps", "text"}}), "");

    // As the customer sees it.
    logIn();
    delegate.didReceiveRemoteNotification(
        payload("order", QVariantMap{{"title", "标题"}, {"body", "您有一笔订单待支付"}}));
    EXPECT_EQ(topAlert(), (QStringList{"提醒", "您有一笔订单待支付", "取消", "去看看"}));
}

TEST_F(RootRoutingTest, ExpiryAnswersArrivingTogetherOpenOneLoginScreen) {
    const QString expired = QStringLiteral("您的登录信息已过期，请重新登录");
    // Answers every request with code "-300", which the root treats as an expired session.
    peer->on("user/expired", [](const auto&) { return envelope(QJsonValue::Null, "-300"); });
    const auto expiryAlerts = [&] {
        QList<kit::AlertView*> found;
        for (kit::AlertView* alert : window->findChildren<kit::AlertView*>())
            if (alert->isShowing() && alert->message() == expired)
                found.append(alert);
        return found;
    };
    const auto loginScreens = [&] { return window->findChildren<LoginViewController*>().size(); };
    // Every request of a screen comes back expired at once.
    const auto expireAll = [&](int requests) {
        int answers = 0;
        for (int i = 0; i < requests; ++i)
            HttpClient::POST(root, "user/expired", {{"n", i}},
                             [&](const kit::HttpOperation&, const QJsonValue&) { ++answers; }, {});
        // Inside a lambda, a failed ASSERT returns only from the lambda.
        ASSERT_TRUE(support::waitFor([&] { return answers == requests; }));
        clock->flush();
    };
    const auto tapOnExpiryAlert = [&](const QString& button) {
        const QList<kit::AlertView*> shown = expiryAlerts();
        ASSERT_EQ(shown.size(), 1);
        QWidget* widget = support::findByText(shown.first(), button);
        ASSERT_TRUE(widget) << button.toStdString() << " not shown";
        support::tap(widget);
        advance(1);
    };

    // "取消" only closes the alert.
    logIn();
    // Three expiries arriving together log the customer out and show a single alert.
    expireAll(3);
    EXPECT_FALSE(session_()->currentLogined());
    EXPECT_EQ(expiryAlerts().size(), 1);
    tapOnExpiryAlert("取消");
    EXPECT_TRUE(expiryAlerts().isEmpty());
    EXPECT_EQ(loginScreens(), 0);
    EXPECT_FALSE(root->presentedViewController());

    // "确定" opens the login screen, once.
    logIn();
    expireAll(3);
    EXPECT_EQ(expiryAlerts().size(), 1);
    tapOnExpiryAlert("确定");
    EXPECT_TRUE(expiryAlerts().isEmpty());
    EXPECT_EQ(loginScreens(), 1);
    ASSERT_TRUE(root->presentedViewController());

    // A request that expires behind the login screen asks again, and opens no second one.
    expireAll(2);
    tapOnExpiryAlert("确定");
    EXPECT_EQ(loginScreens(), 1);
}

TEST_F(RootRoutingTest, ALoggedOutCustomerGetsNoAlertAndNothingIsKept) {
    // The notification arrives while the customer is logged out: no alert is shown, and logging in
    // afterwards brings none back.
    delegate.didReceiveRemoteNotification(payload("infomation"));
    advance(0.5);
    EXPECT_EQ(alertsShown(), 0);
    logIn();
    advance(0.5);
    EXPECT_EQ(alertsShown(), 0);
    EXPECT_FALSE(session_()->islaunchFormNotifi());
}

TEST_F(RootRoutingTest, TheLatestNotificationDecidesWhatTheFirstAlertOpens) {
    logIn();
    // Each notification shows its own alert, but only the latest page is remembered, so the first
    // alert's "去看看" opens the message list instead of the records screen.
    delegate.didReceiveRemoteNotification(payload("withdraw", "第一条"));
    delegate.didReceiveRemoteNotification(payload("infomation", "第二条"));
    EXPECT_EQ(alertsShown(), 2);
    // Closing the second alert uncovers the first, whose button now opens the second's page.
    tapOnTopAlert("取消");
    EXPECT_EQ(topAlert(), (QStringList{"提醒", "第一条", "取消", "去看看"}));
    tapOnTopAlert("去看看");
    EXPECT_TRUE(qobject_cast<MyMessageListViewController*>(root->topViewController()));
}

} // namespace
