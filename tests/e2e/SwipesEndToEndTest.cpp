/*
 * Checks, on the demo data in a fixed window, that swiping a finger across list rows opens,
 * chooses and sends nothing, while a tap where the swipe began still works. `SetUp` clears the
 * commonly used city and the location, starts logged out, finds the home screen as tab 0 and makes
 * a `support::Finger` over the window. `state` turns everything a tap could change into one
 * string, and `sentSince` lists the request paths recorded after a mark. Each swipe is judged by
 * comparing both before and after. The cases run in table order, and each one's `open` step starts
 * from the screen that the previous case's `leave` step left.
 */
#include "EndToEndFixture.h"

#include "account/grade/MyGradeViewController.h"
#include "account/profile/MyInfoEditViewController.h"
#include "discovery/city/CityListViewController.h"
#include "discovery/home/HomePageViewController.h"
#include "discovery/home/MoreSortView.h"
#include "discovery/merchant/BussessDetailViewController.h"
#include "discovery/news/InformationDetailViewController.h"
#include "kit/screens/AlertView.h"
#include "kit/screens/PhotoBrowser.h"
#include "support/Finger.h"
#include "wallet/addresses/EditShippingAddressViewController.h"
#include "wallet/addresses/ShippingAddressListViewController.h"
#include "wallet/records/MyWalletDetailViewController.h"

#include <algorithm>
#include <functional>

namespace {

// The demo data in a 375 x 667 window, a finger swiping across rows of the screens' lists and
// tapping where each swipe began.
class SwipesEndToEndTest : public EndToEndTest {
protected:
    // The city and location are cleared before the app starts, so the home list settles on its
    // default city.
    void SetUp() override {
        kit::UserDefaults::standardUserDefaults().removeObjectForKey(
            QStringLiteral("CommonlyUsedCity"));
        QVBUserInfo::shareUserInfos()->setLocationCoordinate({});
        startLoggedOut();
        EndToEndTest::SetUp();
        home = qobject_cast<HomePageViewController*>(
            root->mainTabBarController()->viewControllers().value(0));
        ASSERT_NE(home, nullptr);
        finger = std::make_unique<support::Finger>(window.get());
    }
    void TearDown() override {
        finger.reset();
        EndToEndTest::TearDown();
        QVBUserInfo::shareUserInfos()->setCurrentLogined(false);
        LoginSettings::removePassword();
        kit::UserDefaults::standardUserDefaults().removeObjectForKey(
            QStringLiteral("CommonlyUsedCity"));
    }

    // The home list is ready once it has 20 merchants, banners, the city "成都" and a distance on
    // its first row. Waiting for the network to go idle after that keeps late requests out of the
    // first swipe's count.
    void waitForHomeList() {
        ASSERT_TRUE(until([&] {
            return home->dataSouceArray().size() == 20 && !home->bannerArray()->isEmpty() &&
                   home->currentCity() == QStringLiteral("成都") &&
                   !home->dataSouceArray().first()->distance.isEmpty();
        })) << shownList().toStdString();
        support::waitForNetworkIdle();
    }

    // As a finger waits before a swipe: until text shows and the screen's reads have ended, then
    // a second for what they started to come to rest.
    void settleOn(const QString& text) {
        ASSERT_TRUE(untilShown(text));
        support::waitForNetworkIdle();
        advance(1);
    }

    // What a tap could have changed: the screens in sight, the industry panel, the home list's
    // city and industry, the login, an alert.
    QString state() const {
        QStringList screens;
        for (const kit::ViewController* screen : window->findChildren<kit::ViewController*>())
            if (screen->isVisible())
                screens << QLatin1String(screen->metaObject()->className());
        screens.sort();
        const MoreSortView* panel = window->findChild<MoreSortView*>();
        bool alert = false;
        for (const kit::AlertView* view : window->findChildren<kit::AlertView*>())
            alert = alert || view->isVisible();
        return QStringLiteral("%1; panel %2; %3, %4; logged in %5; alert %6")
            .arg(screens.join(QLatin1Char(',')))
            .arg(panel && panel->isVisible())
            .arg(home->currentCity(), home->currentIndustry())
            .arg(QVBUserInfo::shareUserInfos()->currentLogined())
            .arg(alert);
    }
    // Paths recorded after `mark`. An empty list means the swipe sent no request.
    QStringList sentSince(qsizetype mark) const { return sentKinds.sentPaths().mid(mark); }

    HomePageViewController* home = nullptr;
    std::unique_ptr<support::Finger> finger;
};

} // namespace

// Every swipe across a row, at the points where it was found to open what it crossed: it opens,
// chooses and sends nothing; the tap where it began still opens what it opened before.
TEST_F(SwipesEndToEndTest, ASwipeAcrossARowOpensNothingATapThereStillOpensIt) {
    waitForHomeList();
    auto* tabs = root->mainTabBarController();
    const auto onTop = [this](const char* className) {
        return [this, className] {
            auto* screen = root->topViewController();
            return screen && screen->inherits(className);
        };
    };
    // `open` brings up the screen, the drag runs from `from` to `to`, `tapped` tells when a tap at
    // `from` took effect, and `leave` undoes what that tap opened.
    const struct {
        const char* name;
        std::function<void()> open;
        QPoint from;
        QPoint to;
        std::function<bool()> tapped;
        std::function<void()> leave;
    } swipes[] = {
        {"home, a merchant row",
         [] {},
         {300, 480},
         {60, 480},
         onTop("BussessDetailViewController"),
         [this] { back(); }},
        {"home, a merchant row, slanting",
         [] {},
         {300, 480},
         {90, 400},
         onTop("BussessDetailViewController"),
         [this] { back(); }},
        {"industry panel, 休闲娱乐",
         [this] {
             // Opens the industry panel from the home screen. Tapping an industry picks it and
             // closes the panel, so `leave` does nothing.
             tapText(QStringLiteral("更多"));
             settleOn(QStringLiteral("休闲娱乐"));
         },
         {205, 180},
         {60, 180},
         [this] {
             return home->currentIndustry() == QStringLiteral("休闲娱乐") &&
                    !window->findChild<MoreSortView*>()->isVisible();
         },
         [] {}},
        {"city list, a row",
         [this] {
             // Opens the city list from home. Choosing a city closes the list and changes home's
             // city.
             tapNamed(QStringLiteral("back_btn"));
             ASSERT_TRUE(untilShown(QStringLiteral("热门城市")));
             advance(1);
         },
         {250, 455},
         {40, 457},
         [this] {
             return home->currentCity() == QStringLiteral("阿克苏地区") &&
                    !window->findChild<CityListViewController*>();
         },
         [] {}},
        {"news, a row",
         [this, tabs] {
             support::tap(tabs->tabButton(1));
             settleOn(QStringLiteral("成都春熙路商圈新店上线"));
         },
         {330, 420},
         {80, 420},
         onTop("InformationDetailViewController"),
         [this] { back(); }},
        {"news, a row, slanting",
         [] {},
         {330, 420},
         {110, 340},
         onTop("InformationDetailViewController"),
         [this] { back(); }},
        {"Mine, 账户消费",
         [this] {
             // The Mine tab needs a login, and "860.50" is the balance that shows once its wallet
             // page has loaded.
             logInThroughTheLoginScreen(kDemoPhone, QStringLiteral("123456"));
             openMineTab();
             settleOn(QStringLiteral("860.50"));
         },
         {300, 448},
         {60, 448},
         [this] {
             auto* records = top<MyWalletDetailViewController>();
             return records && records->selectType() == 2;
         },
         [this] { back(); }},
        {"profile menu, 我的等级",
         [this] {
             tapText(QStringLiteral("个人信息"));
             ASSERT_TRUE(until([&] { return top<MyInfoEditViewController>() != nullptr; }));
             advance(1);
         },
         {320, 304},
         {40, 306},
         onTop("MyGradeViewController"),
         [this] { back(); }},
        {"profile menu, 我的等级, slanting down",
         [] {},
         {320, 304},
         {250, 470},
         onTop("MyGradeViewController"),
         [this] { back(); }},
        {"addresses, a card",
         [this] {
             // Opened from the profile menu. `leave` pops twice, from the edit form and from the
             // address list, back to the profile menu for the last case.
             tapText(QStringLiteral("收货地址"));
             settleOn(QStringLiteral("李四"));
         },
         {250, 230},
         {40, 232},
         onTop("EditShippingAddressViewController"),
         [this] {
             back();
             back();
         }},
        {"profile menu, 退出登录",
         [] {},
         {330, 436},
         {60, 438},
         [] { return !QVBUserInfo::shareUserInfos()->currentLogined(); },
         [] {}},
    };
    for (const auto& s : swipes) {
        s.open();
        // An ASSERT inside `open` only returns from the lambda, so its failure is checked here.
        ASSERT_FALSE(HasFatalFailure()) << s.name;
        const QString before = state();
        const qsizetype mark = sentKinds.sentPaths().size();
        finger->drag(s.from, s.to);
        // Lets delayed effects of the swipe and any request it started finish before the state is
        // compared.
        advance(1);
        support::waitForNetworkIdle();
        EXPECT_EQ(state(), before) << s.name;
        EXPECT_EQ(sentSince(mark), QStringList()) << s.name;

        // The tap at the swipe's start point must still open what the swipe did not.
        finger->tap(s.from);
        EXPECT_TRUE(until(s.tapped)) << s.name << ": " << state().toStdString();
        advance(1);
        s.leave();
    }
}

// The photo browser over a merchant's pictures: a drag in any direction keeps it open, a
// sideways one pages, a tap closes it.
TEST_F(SwipesEndToEndTest, ThePhotoBrowserStaysOpenUnderADragAndClosesOnATap) {
    waitForHomeList();
    // The first merchant row on home.
    finger->tap(QPoint(300, 480));
    ASSERT_TRUE(until([&] { return top<BussessDetailViewController>() != nullptr; }));
    ASSERT_TRUE(untilShown(QStringLiteral("查看更多图片")));
    support::waitForNetworkIdle();
    tapText(QStringLiteral("查看更多图片"));
    kit::PhotoBrowser* browser = nullptr;
    // Assigns inside the predicate so the browser is at hand as soon as it exists.
    ASSERT_TRUE(until([&] { return (browser = window->findChild<kit::PhotoBrowser*>()); }));
    advance(1);
    // At least two pictures are needed for the sideways drag to reach page 1.
    ASSERT_GT(browser->addresses().size(), 1);
    // A `QPointer` turns null if the browser is deleted, so closing it cannot leave a dangling
    // pointer.
    QPointer<kit::PhotoBrowser> open(browser);
    const struct {
        QPoint from;
        QPoint to;
        int page;
    } drags[] = {
        {{187, 300}, {187, 450}, 0},
        {{187, 450}, {200, 250}, 0},
        {{300, 330}, {60, 340}, 1},
    };
    for (const auto& d : drags) {
        finger->drag(d.from, d.to);
        advance(1);
        ASSERT_FALSE(open.isNull());
        EXPECT_TRUE(open->isVisible());
        EXPECT_EQ(open->currentIndex(), d.page);
    }
    finger->tap(QPoint(187, 300));
    // Closing may either hide or delete the browser, and both count.
    EXPECT_TRUE(until([&] { return open.isNull() || !open->isVisible(); }));
    EXPECT_NE(top<BussessDetailViewController>(), nullptr);
}
