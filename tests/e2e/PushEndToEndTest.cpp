/*
 * Tests remote notifications on a freshly launched app, in which `launch` calls the delegate's
 * `didFinishLaunchingWithOptions` and then advances past the push service's token delay, so any
 * automatic login has started. Before the base setup, and again after the base teardown, the
 * fixture clears the session's login and notification-launch flags, removes the stored password
 * and resets the push service. Each test therefore begins logged out unless `storeDemoLogin` put
 * credentials in place first. Notifications are built by `notification` and handed straight to the
 * delegate. Alerts count as notification alerts by their nonzero tag.
 */
#include "EndToEndFixture.h"

#include "account/login/LoginSettings.h"
#include "account/messages/MyMessageListViewController.h"
#include "app/AppDelegate.h"
#include "kit/data/UserDefaults.h"
#include "kit/lists/TableView.h"
#include "kit/screens/AlertView.h"
#include "kit/services/PushService.h"
#include "net/TextDigest.h"
#include "session/QVBUserInfo.h"
#include "wallet/orders/WaitPayViewController.h"
#include "wallet/records/MyWalletDetailViewController.h"

#include <functional>

namespace {

// Builds the payload shape that the delegate reads: the text under `aps.alert` and the screen to
// open under `page`. The same map also serves as the launch option.
QVariantMap notification(const QString& page, const QString& text) {
    return {{"aps", QVariantMap{{"alert", text}}}, {"page", page}};
}

// The app as launched: the delegate configures the push service, whose device token arrives
// half a second later and sets off the automatic login against the sandbox.
class PushEndToEndTest : public EndToEndTest {
protected:
    void SetUp() override {
        kit::UserDefaults::standardUserDefaults().setObject(QStringLiteral("1"),
                                                            QStringLiteral("isFirstLaunch"));
        QVBUserInfo* session = QVBUserInfo::shareUserInfos();
        session->setCurrentLogined(false);
        session->setIslaunchFormNotifi(false);
        LoginSettings::removePassword();
        kit::PushService::shared().reset();
        EndToEndTest::SetUp();
    }
    void TearDown() override {
        EndToEndTest::TearDown();
        kit::PushService::shared().reset();
        QVBUserInfo::shareUserInfos()->setCurrentLogined(false);
        QVBUserInfo::shareUserInfos()->setIslaunchFormNotifi(false);
        LoginSettings::removePassword();
    }

    // Stores the demo phone with the password's digest, which the automatic login after `launch`
    // uses.
    void storeDemoLogin() {
        LoginSettings::store(QStringLiteral("13800138000"),
                             passwordDigest(QStringLiteral("123456")));
    }
    void launch(const QVariantMap& options = {}) {
        delegate.didFinishLaunchingWithOptions(options);
        // Advancing by the token delay lets the token arrive, so the automatic login is already
        // under way when `launch` returns.
        advance(kit::PushService::kTokenDelaySeconds);
    }
    bool untilLoggedIn() {
        return until([] { return QVBUserInfo::shareUserInfos()->currentLogined(); });
    }
    // Returns the first showing alert with this title and a nonzero tag, or null. A zero tag is
    // what separates other alerts from notification alerts here.
    kit::AlertView* notificationAlert() const {
        for (kit::AlertView* alert : window->findChildren<kit::AlertView*>())
            if (alert->isShowing() && alert->title() == QStringLiteral("提醒") && alert->tag() != 0)
                return alert;
        return nullptr;
    }
    // Counts every showing alert with a nonzero tag, whatever its title, so a duplicate
    // notification alert would raise the count.
    int notificationAlerts() const {
        int count = 0;
        for (kit::AlertView* alert : window->findChildren<kit::AlertView*>())
            count += alert->isShowing() && alert->tag() != 0;
        return count;
    }

    AppDelegate delegate;
};

TEST_F(PushEndToEndTest, EachPageOfALoggedInCustomerOpensWithItsRecords) {
    storeDemoLogin();
    launch();
    // Automatic login with the stored demo credentials has to succeed before any notification is
    // delivered.
    ASSERT_TRUE(untilLoggedIn()) << shownList().toStdString();
    advance(1);

    struct Case {
        QString page;
        std::function<int()> loaded; // rows or cards of the opened screen, -1: not opened
    };
    // Makes a checker per record type: it gives -1 unless the wallet detail screen is on top with
    // that `selectType`, and otherwise its item count. A screen opened with the wrong type
    // therefore never counts as loaded.
    auto records = [this](int type) {
        return [this, type] {
            auto* screen = top<MyWalletDetailViewController>();
            return screen && screen->collectionView && screen->selectType() == type
                       ? screen->collectionView->numberOfItemsInSection(0)
                       : -1;
        };
    };
    const std::vector<Case> cases = {
        {"infomation",
         [this] {
             auto* screen = top<MyMessageListViewController>();
             return screen ? screen->tableView()->numberOfRowsInSection(0) : -1;
         }},
        {"feedback", records(1)},
        {"withdraw", records(3)},
        {"order",
         [this] {
             auto* screen = top<WaitPayViewController>();
             return screen ? screen->tableView()->numberOfRowsInSection(0) : -1;
         }},
    };
    // Each page must open its own screen with at least one row or card. `back` returns to the
    // start so that `top<>()` finds the next screen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        delegate.didReceiveRemoteNotification(notification(c.page, QStringLiteral("有新动态")));
        ASSERT_TRUE(notificationAlert());
        EXPECT_TRUE(isShown(QStringLiteral("有新动态")));
        tapText(QStringLiteral("去看看"));
        EXPECT_TRUE(until([&] { return c.loaded() > 0; })) << shownList().toStdString();
        advance(0.5); // the slide ends
        back();
    }
}

TEST_F(PushEndToEndTest, ALoggedOutCustomerHearsNothing) {
    launch();
    delegate.didReceiveRemoteNotification(notification("feedback", QStringLiteral("返现到账")));
    advance(1);
    EXPECT_EQ(notificationAlerts(), 0);
    EXPECT_FALSE(isShown(QStringLiteral("返现到账")));
    // With no stored login there is no session, and the navigation stack keeps only its root
    // screen.
    EXPECT_EQ(root->viewControllers().size(), 1);
}

// The notification given at launch waits for the automatic login and is shown exactly once.
TEST_F(PushEndToEndTest, ALaunchFromANotificationShowsItOnceAfterTheAutomaticLogin) {
    storeDemoLogin();
    launch({{AppDelegate::kRemoteNotificationKey,
             notification("withdraw", QStringLiteral("您的提现已到账"))}});
    ASSERT_TRUE(untilShown(QStringLiteral("您的提现已到账"))) << shownList().toStdString();
    EXPECT_TRUE(QVBUserInfo::shareUserInfos()->currentLogined());
    EXPECT_EQ(notificationAlerts(), 1);
    tapText(QStringLiteral("取消"));
    EXPECT_EQ(notificationAlerts(), 0);

    // The platform may deliver the token again: the customer is logged in afresh, not told twice.
    delegate.didRegisterForRemoteNotificationsWithDeviceToken(QByteArray(32, '\x11'));
    // Waits for the second automatic login to end before counting alerts again.
    EXPECT_TRUE(until([&] { return !root->isAutoLoginInFlight(); }));
    advance(1);
    EXPECT_EQ(notificationAlerts(), 0);
}

} // namespace
