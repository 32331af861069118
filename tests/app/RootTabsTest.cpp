/*
 * Checks the app's root screen as it comes up in a 375×667 window: the three screens its tab
 * controller holds and their order, the look the root gives the tab bar, the titled mine screen,
 * and how confirming an alert over the root opens a login stack. A fixture-free test also checks
 * that each picture the root decodes ahead is found by ui::imageNamed. The fixture sets the
 * first-launch flag in user defaults before every test and lets two seconds of the test clock pass
 * before its base teardown.
 */
#include "account/login/LoginViewController.h"
#include "account/mine/MineViewController.h"
#include "app/RootTabBar.h"
#include "app/RootViewController.h"
#include "discovery/home/HomePageViewController.h"
#include "discovery/news/InformationViewController.h"
#include "kit/data/UserDefaults.h"
#include "kit/screens/AlertView.h"
#include "kit/screens/TabBarController.h"
#include "kit/screens/Window.h"
#include "support/Harness.h"
#include "ui/BaseNavigationBar.h"
#include "ui/Colors.h"
#include "ui/Images.h"
#include "ui/ScreenHooks.h"

#include <QLabel>
#include <QToolButton>

namespace {

class RootTabsTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        // The guide stays away so that the tabs alone are looked at.
        kit::UserDefaults::standardUserDefaults().setObject(QStringLiteral("1"), "isFirstLaunch");
    }
    void TearDown() override {
        // Lets timers started during the test, such as those behind alerts or screen changes, fire
        // on the test clock before the base fixture tears it down.
        advance(2);
        ClockTest::TearDown();
    }
};

// Runs without the fixture, since it only reads the root's list of names and the picture bundle.
TEST(RootPicturesTest, EveryPictureDecodedAheadIsInTheBundle) {
    // A name renamed or dropped on a screen but left in the list would be decoded for nothing, or
    // not at all.
    const QStringList names = RootViewController::picturesShownFirst();
    EXPECT_TRUE(names.contains("tab_home_selected"));
    EXPECT_TRUE(names.contains("icon_industry_all_white"));
    // A null image means the name is not in the bundle, and the failing name is printed.
    for (const QString& name : names)
        EXPECT_FALSE(ui::imageNamed(name).isNull()) << name.toStdString();
}

TEST_F(RootTabsTest, HomeNewsAndMineWithTheHomeTabFirst) {
    kit::Window window(QSize(375, 667));
    auto* root = new RootViewController;
    window.setContent(root);
    window.show();
    // Runs the work the clock has queued so the root has built and shown its tab controller before
    // it is inspected.
    clock->flush();
    kit::TabBarController* tabs = root->mainTabBarController();
    const QList<kit::ViewController*> screens = tabs->viewControllers();
    ASSERT_EQ(screens.size(), 3);
    EXPECT_TRUE(qobject_cast<HomePageViewController*>(screens.at(0)));
    EXPECT_TRUE(qobject_cast<InformationViewController*>(screens.at(1)));
    EXPECT_TRUE(qobject_cast<MineViewController*>(screens.at(2)));
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_TRUE(screens.at(0)->isVisible());
    const QStringList titles{"首页", "资讯", "我的"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs->tabButton(i)->text(), titles.at(i));
        EXPECT_FALSE(tabs->tabButton(i)->icon().isNull());
    }
    // The root gives the tab bar its look: accent title, bold selected tab, accent line.
    EXPECT_EQ(tabs->delegate(), static_cast<kit::TabBarControllerDelegate*>(root->tabBarLook()));
    EXPECT_EQ(tabs->tabButton(0)->palette().color(QPalette::ButtonText), ui::accentColor());
    EXPECT_TRUE(tabs->tabButton(0)->font().bold());
    // The selected tab's title uses a bold 15-pixel font.
    EXPECT_EQ(tabs->tabButton(0)->font().pixelSize(), 15);
    auto* line = tabs->tabBar()->findChild<QLabel*>("tabBarShadowLine");
    ASSERT_TRUE(line);
    // The shadow line lies along the top of the tab bar, one pixel tall and as wide as the
    // 375-pixel window.
    EXPECT_EQ(line->geometry(), QRect(0, 0, 375, 1));
}

TEST_F(RootTabsTest, TheMinePlaceIsAnEmptyScreenTitledMine) {
    MineViewController mine;
    mine.resize(375, 618);
    mine.loadViewIfNeeded();
    EXPECT_EQ(mine.title(), "我的");
    EXPECT_EQ(mine.naviBar()->title(), "我的");
}

TEST_F(RootTabsTest, ConfirmingTheExpiredSessionOpensTheLoginScreen) {
    kit::Window window(QSize(375, 667));
    auto* root = new RootViewController;
    window.setContent(root);
    window.show();
    clock->flush();
    // Shows a fresh alert with the given tag and the root as its delegate, taps the button with
    // the given text, then advances one second so the tap's handling runs; WA_DeleteOnClose frees
    // each alert so the next search finds only the new one's buttons.
    auto tapOn = [&](int tag, const QString& button) {
        auto* alert = new kit::AlertView(QStringLiteral("提醒"), QStringLiteral("文字"), root,
                                         QStringLiteral("取消"), {QStringLiteral("确定")});
        alert->setTag(tag);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->show();
        support::tap(support::findByText(&window, button));
        advance(1);
    };

    // Cancelling presents nothing, and confirming an alert tagged kNoticeAlertTag presents nothing
    // either; only a confirmed alert with another tag opens the login stack.
    tapOn(0, QStringLiteral("取消"));
    tapOn(RootViewController::kNoticeAlertTag, QStringLiteral("确定"));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    tapOn(0, QStringLiteral("确定"));
    auto* stack = qobject_cast<kit::NavigationController*>(root->presentedViewController());
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->objectName(), "Login");
    EXPECT_TRUE(qobject_cast<LoginViewController*>(stack->topViewController()));
    // Confirming again over the login screen opens no second one.
    tapOn(0, QStringLiteral("确定"));
    EXPECT_EQ(root->presentedViewController(), stack);
}

} // namespace
