/*
 * End-to-end tests of the home screen in the full app window, against a local API peer that
 * answers the banner, high-quality and search requests. SetUp sets a Chongqing default location,
 * clears the recent cities and the login, and registers the handlers; open builds the root window
 * and finds the home screen in the first tab. Tests then tap controls, post notifications or call
 * the screen directly. settle waits until the list reaches a given state and every request is
 * answered, and the tests check both what is shown and what the peer recorded. The handlers read
 * atomics and a mutex-guarded held answer, which tests change between or during requests.
 */
#include "account/login/LoginViewController.h"
#include "app/RootViewController.h"
#include "discovery/city/ButtonGroupView.h"
#include "discovery/city/CityButton.h"
#include "discovery/city/CityListViewController.h"
#include "discovery/home/HomeBannerTableViewCell.h"
#include "discovery/home/HomeDetailTableViewCell.h"
#include "discovery/home/HomeHighqualityTableViewCell.h"
#include "discovery/home/HomePageViewController.h"
#include "discovery/home/SearchViewController.h"
#include "discovery/merchant/BussessDetailViewController.h"
#include "kit/core/NotificationCenter.h"
#include "kit/data/UserDefaults.h"
#include "kit/lists/IntroPager.h"
#include "kit/lists/PullRefreshControl.h"
#include "kit/map/LocationService.h"
#include "kit/network/HttpTransport.h"
#include "kit/screens/Application.h"
#include "kit/screens/TabBarController.h"
#include "session/QVBUserInfo.h"
#include "support/ApiPeer.h"
#include "support/Contrast.h"
#include "support/Finger.h"
#include "support/Harness.h"
#include "support/HeldAnswer.h"
#include "support/ListPlaceholder.h"
#include "support/PhoneScreens.h"
#include "support/Pixels.h"
#include "support/RootWindow.h"
#include "support/TextPixels.h"
#include "ui/BaseNavigationBar.h"
#include "ui/Colors.h"
#include "ui/ElidedLabel.h"
#include "ui/HomeVerticalBtn.h"
#include "ui/NoDataSouce.h"
#include "ui/NothingView.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <atomic>

namespace {

using support::ApiPeer;

// Every city gets this many high-quality merchants, so pages of 20 give 20, 20 and then 5.
constexpr int kMerchantsPerCity = 45;

// The index becomes the merchant's code and its distance text, so 3 gives "3.2km". highQuality is
// sent as the number 1 or 0.
QJsonObject merchant(const QString& name, int i, bool highQuality) {
    return QJsonObject{{"name", name},
                       {"code", QString::number(i)},
                       {"trade", "美食餐饮"},
                       {"distance", QStringLiteral("%1.2km").arg(i)},
                       {"highQuality", highQuality ? 1 : 0},
                       {"slidePic", QJsonArray{}}};
}

// One page of a list of count merchants named after prefix.
QJsonArray pageOf(const QString& prefix, int count, int pageNo, int pageSize) {
    // Indexes run from (pageNo − 1) × pageSize up to the smaller of count and pageNo × pageSize.
    // With 45 merchants and pages of 20, page 3 gives 40 to 44 and page 4 gives none. Every fifth
    // merchant, starting with index 0, is of high quality.
    QJsonArray items;
    for (int i = (pageNo - 1) * pageSize; i < std::min(count, pageNo * pageSize); ++i)
        items.append(merchant(prefix + QString::number(i), i, i % 5 == 0));
    return items;
}

// The list goes under data.data, next to a code that is "0" by default.
QByteArray envelope(const QJsonValue& list, const QString& code = QStringLiteral("0")) {
    return QJsonDocument(QJsonObject{{"code", code}, {"data", QJsonObject{{"data", list}}}})
        .toJson(QJsonDocument::Compact);
}

class HomePageTest : public support::RootWithPeerTest {
protected:
    void SetUp() override {
        RootWithPeerTest::SetUp();
        // The peer puts the settings back as they were before it, these with the rest.
        QJsonObject config = kit::Application::configuration();
        config.insert("defaultLatitude", 29.56301);
        config.insert("defaultLongitude", 106.55156);
        config.insert("defaultCity", "重庆市");
        kit::Application::setConfiguration(config);
        kit::UserDefaults::standardUserDefaults().removeObjectForKey("CommonlyUsedCity");
        QVBUserInfo::shareUserInfos()->setCurrentLogined(false);
        QVBUserInfo::shareUserInfos()->setLocationCoordinate({});
        serve();
    }
    // Clears any location answer a test installed, so it cannot carry over into the next test.
    void putBack() override { kit::LocationService::setTestAnswer(std::nullopt); }

    // Chongqing has banners and merchants; other cities only what a test sets.
    void serve() {
        // Only 重庆, the name without 市, gets banners, and only as many as bannersInChongqing holds
        // when the request arrives. Names start with 推荐 and the city, such as 推荐重庆0.
        peer->on("mch/recommend", [this](const ApiPeer::Request& r) {
            ApiPeer::Reply reply;
            const int n = r.form.value("city") == "重庆" ? bannersInChongqing.load() : 0;
            reply.body = envelope(pageOf(QStringLiteral("推荐") + r.form.value("city"), n, 1, 20));
            return reply;
        });
        // Pages of 45 merchants named after the requested city. While a test has set
        // heldHighQuality, the reply goes through it instead of being returned at once. The
        // pointer is copied under the mutex so a test can set it while a request is being served.
        peer->on("mch/highQuality", [this](const ApiPeer::Request& r) {
            ApiPeer::Reply reply;
            reply.body = envelope(pageOf(r.form.value("city"), kMerchantsPerCity,
                                         r.form.value("pageNo").toInt(), 20));
            std::shared_ptr<HeldAnswer> gate;
            {
                std::lock_guard lock(heldMutex);
                gate = heldHighQuality;
            }
            return gate ? gate->handler(reply)(r) : reply;
        });
        // While searchFails is set the search answers status 500 with no body. The city 空城 or the
        // keyword 没有的 finds nothing; any other search finds 25 merchants named 搜 plus city, trade
        // and keyword, such as 搜重庆火锅0.
        peer->on("mch/search", [this](const ApiPeer::Request& r) {
            ApiPeer::Reply reply;
            if (searchFails.load()) {
                reply.status = 500;
                return reply;
            }
            const bool none =
                r.form.value("mchCity") == "空城" || r.form.value("keyword") == "没有的";
            const int count = none ? 0 : 25;
            reply.body = envelope(pageOf(QStringLiteral("搜") + r.form.value("mchCity") +
                                             r.form.value("trade") + r.form.value("keyword"),
                                         count, r.form.value("pageNo").toInt(), 20));
            return reply;
        });
    }

    // The home screen must already be loaded, because the tests read its widgets at once.
    void open(QSize screen = QSize(375, 667)) {
        openRoot(screen);
        tabs = root->mainTabBarController();
        home = qobject_cast<HomePageViewController*>(tabs->viewControllers().value(0));
        ASSERT_TRUE(home);
        ASSERT_TRUE(home->isViewLoaded());
    }
    // Waits for the list to hold count merchants and for every request to be answered.
    bool settle(const std::function<bool()>& done) {
        // The condition is awaited first, then network quiet and one more clock second, so answers
        // arriving after the condition holds are applied before the checks. Only the condition's
        // result is returned.
        const bool ok = support::waitFor(done);
        support::waitForNetworkIdle();
        advance(1);
        return ok;
    }
    void idle() {
        support::waitForNetworkIdle();
        advance(1);
    }
    QStringList names() const {
        QStringList out;
        for (const auto& m : home->dataSouceArray())
            out << m->name;
        return out;
    }
    // With no request to the path, the result is an empty request, so form lookups on it give
    // empty text.
    ApiPeer::Request last(const QString& path) const {
        const auto all = peer->requestsTo(path);
        return all.empty() ? ApiPeer::Request{} : all.back();
    }
    // Starting the footer's refresh is how the tests ask for the next page.
    void pullUp() { kit::PullRefreshControl::footer(home->showTableView)->beginRefreshing(); }
    QString backTitle() const { return home->naviBar()->backTitle(); }

    kit::TabBarController* tabs = nullptr;
    HomePageViewController* home = nullptr;
    // Read on each banner request, so a test can change the banner count between refreshes.
    std::atomic<int> bannersInChongqing{3};
    // While set, the list pages answer only once it is released.
    std::mutex heldMutex;
    std::shared_ptr<HeldAnswer> heldHighQuality;
    std::atomic<bool> searchFails{false};
};

// The title and the quick filter labels are set at once; the location answer then turns the city
// into 重庆 and the list into its first 20 merchants. Two high-quality requests are expected, and
// they may be recorded in either order, so the city tells them apart. The located one is a GET
// with the configured coordinate and no token, since SetUp logged the user out.
TEST_F(HomePageTest, StartLocatesTheCityAndListsItsMerchantsWithDistances) {
    open();
    EXPECT_EQ(home->naviBar()->title(), "首页");
    EXPECT_EQ(home->all_sort->textLabel->text(), "所有");
    EXPECT_EQ(home->more_sort->textLabel->text(), "更多");
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 20; }));

    EXPECT_EQ(backTitle(), "重庆");
    EXPECT_EQ(home->currentCity(), "重庆");
    EXPECT_EQ(home->locationCity(), "重庆");
    // The start's first page asked for Chengdu before any fix; the located reload replaced it.
    const auto pages = peer->requestsTo("mch/highQuality");
    ASSERT_EQ(pages.size(), 2u);
    const auto chengdu = pages[0].form.value("city") == "成都市" ? pages[0] : pages[1];
    const auto request = pages[0].form.value("city") == "成都市" ? pages[1] : pages[0];
    EXPECT_EQ(chengdu.form.value("city"), "成都市");
    EXPECT_EQ(chengdu.form.value("longitude"), "0");
    EXPECT_EQ(request.form.value("city"), "重庆");
    for (const QString& name : names())
        EXPECT_TRUE(name.startsWith("重庆")) << name.toStdString();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.form.value("pageNo"), "1");
    EXPECT_EQ(request.form.value("pageSize"), "20");
    EXPECT_EQ(request.form.value("longitude"), "106.55156");
    EXPECT_EQ(request.form.value("latitude"), "29.56301");
    EXPECT_FALSE(request.form.contains("token"));
    // merchant() gives index 0 the distance "0.2km".
    EXPECT_EQ(home->dataSouceArray().front()->distance, "0.2km");
    // The pull-down has ended and the list sits at its top, not pulled down.
    EXPECT_FALSE(kit::PullRefreshControl::header(home->showTableView)->isRefreshing());
    EXPECT_EQ(home->showTableView->contentOffset().y(), 0);
    const auto banners = peer->requestsTo("mch/recommend");
    EXPECT_TRUE(std::any_of(banners.begin(), banners.end(),
                            [](const auto& r) { return r.form.value("city") == "重庆"; }));

    // Banner row on top, 21 rows in all.
    EXPECT_EQ(home->showTableView->numberOfRowsInSection(0), 21);
    // 375 × 0.525 + 60 = 256.875 for the banner row, and 95 for a merchant row.
    EXPECT_EQ(home->showTableView->rectForRowAtIndexPath({0, 0}).height(), 375 * 0.525 + 60);
    EXPECT_EQ(home->showTableView->rectForRowAtIndexPath({0, 1}).height(), 95);
    auto* banner =
        qobject_cast<HomeBannerTableViewCell*>(home->showTableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->contentView()->isVisible());
    // The row labels the first banner served, 推荐重庆0, and its carousel holds all three banners.
    EXPECT_EQ(banner->detail_label->text(), "推荐重庆0");
    EXPECT_EQ(banner->swipeView->numberOfItems(), 3);
}

// Table rows are one past list indexes because of the banner row. So row 1 is merchant 0, of high
// quality, and row 2 is merchant 1, named 重庆1 at 1.2km.
TEST_F(HomePageTest, RowsShowTheMerchantsAndOpenThem) {
    open();
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 20; }));
    kit::TableView* table = home->showTableView;
    // Merchant 0 is of high quality: its own row kind in a list of two or more.
    EXPECT_TRUE(qobject_cast<HomeHighqualityTableViewCell*>(table->cellForRowAtIndexPath({0, 1})));
    auto* ordinary = qobject_cast<HomeDetailTableViewCell*>(table->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(ordinary);
    EXPECT_EQ(ordinary->name_label->text(), "重庆1");
    EXPECT_EQ(ordinary->kimter_label->text(), "1.2km");

    // Search results always get the ordinary row, distance and all.
    support::tap(home->food_sort);
    // The food filter switches to search, and the wait ends once the first name has the search
    // prefix. Merchant 0 is then expected in the ordinary row kind.
    ASSERT_TRUE(settle([&] { return names().value(0).startsWith("搜"); }));
    auto* found = qobject_cast<HomeDetailTableViewCell*>(table->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->kimter_label->text(), "0.2km");

    // Row 2 holds list entry 1, so the opened detail must show names().value(1).
    support::tap(table->cellForRowAtIndexPath({0, 2}));
    advance(1);
    auto* detail = qobject_cast<BussessDetailViewController*>(root->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->model()->name, names().value(1));
}

// The banner pages sideways and opens its merchant on a tap; a drag up or down that starts on it
// moves the list: down from the top asks for a refresh, up brings the rows below into view.
TEST_F(HomePageTest, ADragOnTheBannerMovesTheListAndATapOpensTheMerchant) {
    open();
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 20; }));
    kit::TableView* table = home->showTableView;
    auto* banner = qobject_cast<HomeBannerTableViewCell*>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(banner);
    support::Finger finger(window.get());
    const QPoint onBanner = support::centreInWindow(banner->swipeView);

    // A downward drag of 200 from the banner's centre must add exactly one high-quality request, a
    // refresh. It must neither open a merchant nor page the carousel.
    const size_t asked = peer->requestsTo("mch/highQuality").size();
    finger.drag(onBanner, onBanner + QPoint(0, 200));
    idle();
    EXPECT_EQ(peer->requestsTo("mch/highQuality").size(), asked + 1);
    EXPECT_EQ(root->topViewController(), tabs);
    EXPECT_EQ(banner->swipeView->currentItemIndex(), 0);

    // The upward drag must scroll the list past half the banner row's height and bring row 4 into
    // view.
    finger.drag(onBanner, onBanner + QPoint(0, -200));
    advance(1);
    EXPECT_GT(table->contentOffset().y(), table->rectForRowAtIndexPath({0, 0}).height() / 2);
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 4}));
    EXPECT_EQ(root->topViewController(), tabs);
    EXPECT_EQ(banner->swipeView->currentItemIndex(), 0);

    // Back at the top, a sideways drag of 150 pages the carousel to item 1 without moving the
    // list, and the tap then opens banner 1, 推荐重庆1.
    table->setContentOffset(QPointF(0, 0));
    finger.drag(onBanner, onBanner + QPoint(-150, 0));
    advance(1);
    EXPECT_EQ(banner->swipeView->currentItemIndex(), 1);
    EXPECT_EQ(table->contentOffset(), QPointF(0, 0));
    EXPECT_EQ(root->topViewController(), tabs);

    finger.tap(onBanner);
    advance(1);
    auto* detail = qobject_cast<BussessDetailViewController*>(root->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->model()->name, "推荐重庆1");
}

// page is the next page to ask for: 2 after the first 20, and 4 after 20 + 20 + 5 = 45. Page 4
// comes back empty, and page must stay at 4, so the following pull asks for page 4 again; the
// footer must stop refreshing.
TEST_F(HomePageTest, PullingUpPagesOnAndAnEmptyPageLeavesTheCounter) {
    open();
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 20; }));
    EXPECT_EQ(home->page(), 2);
    pullUp();
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 40; }));
    EXPECT_EQ(last("mch/highQuality").form.value("pageNo"), "2");
    pullUp();
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 45; }));
    EXPECT_EQ(home->page(), 4);
    pullUp();
    // Rows the table shows are marked before the empty answer can arrive: it must not reload
    // them (a reload sets every visible row again).
    QList<QPointer<HomeDetailTableViewCell>> marked;
    for (kit::TableViewCell* cell : home->showTableView->visibleCells())
        if (auto* row = qobject_cast<HomeDetailTableViewCell*>(cell)) {
            row->name_label->setText(QStringLiteral("marked"));
            marked.append(row);
        }
    ASSERT_FALSE(marked.isEmpty());
    // Waits until the page 4 request is the latest one recorded and all requests are answered.
    ASSERT_TRUE(settle(
        [&] { return peer->requestsTo("mch/highQuality").back().form.value("pageNo") == "4"; }));
    EXPECT_EQ(home->page(), 4);
    EXPECT_EQ(home->dataSouceArray().size(), 45);
    EXPECT_FALSE(kit::PullRefreshControl::footer(home->showTableView)->isRefreshing());
    int stillMarked = 0;
    // QPointer and the visibleCells check skip rows that were deleted or scrolled away. At least
    // one marked row must still be shown and keep its text.
    for (const auto& row : marked)
        if (row && home->showTableView->visibleCells().contains(row.data())) {
            EXPECT_EQ(row->name_label->text(), QStringLiteral("marked"));
            ++stillMarked;
        }
    EXPECT_GT(stillMarked, 0);
    pullUp();
    idle();
    EXPECT_EQ(last("mch/highQuality").form.value("pageNo"), "4");
}

// Two pages are loaded first to show that the search starts again from page 1. Clearing the
// requests lets the checks see only what the switch sent.
TEST_F(HomePageTest, QuickIndustriesSwitchToTheSearchListFromPageOne) {
    open();
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 20; }));
    pullUp();
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 40; }));

    peer->clearRequests();
    support::tap(home->hotel_sort);
    ASSERT_TRUE(settle(
        [&] { return home->dataSouceArray().size() == 20 && names().front().startsWith("搜"); }));
    EXPECT_EQ(home->naviBar()->title(), "酒店住宿");
    auto request = last("mch/search");
    // The city is sent as 重庆, without 市, together with the located coordinate and an empty
    // keyword. Exactly one banner request follows the switch.
    EXPECT_EQ(request.form, (QMap<QString, QString>{{"pageNo", "1"},
                                                    {"pageSize", "20"},
                                                    {"trade", "酒店住宿"},
                                                    {"mchCity", "重庆"},
                                                    {"keyword", ""},
                                                    {"longitude", "106.55156"},
                                                    {"latitude", "29.56301"}}));
    EXPECT_EQ(peer->requestsTo("mch/recommend").size(), 1u);
    for (const auto& m : home->dataSouceArray())
        EXPECT_TRUE(m->isSearchResult);
    // Search pages also hold 20, so the second page brings the list to 25.
    pullUp();
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 25; }));
    EXPECT_EQ(last("mch/search").form.value("pageNo"), "2");

    // 所有 keeps search as the source, with an empty trade, from page 1.
    support::tap(home->all_sort);
    ASSERT_TRUE(settle([&] { return last("mch/search").form.value("trade").isEmpty(); }));
    EXPECT_EQ(home->naviBar()->title(), "所有行业");
    EXPECT_EQ(last("mch/search").form.value("pageNo"), "1");
    // Pulling down after "所有" asks page 1 and the banners again.
    const size_t banners = peer->requestsTo("mch/recommend").size();
    kit::PullRefreshControl::header(home->showTableView)->beginRefreshing();
    idle();
    EXPECT_EQ(last("mch/search").form.value("pageNo"), "1");
    EXPECT_EQ(peer->requestsTo("mch/recommend").size(), banners + 1);
}

// The keyword comes as a SearchKeyWord notification. It clears the food industry chosen before, so
// the title returns to 所有行业 and the names carry the keyword, as in 搜重庆火锅0.
TEST_F(HomePageTest, KeywordSearchClearsTheIndustry) {
    open();
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 20; }));
    support::tap(home->food_sort);
    idle();
    kit::NotificationCenter::defaultCenter().postNotificationName(
        "SearchKeyWord", {{"keyword", QStringLiteral("火锅")}});
    ASSERT_TRUE(settle([&] { return last("mch/search").form.value("keyword") == "火锅"; }));
    EXPECT_EQ(last("mch/search").form.value("trade"), "");
    EXPECT_EQ(last("mch/search").form.value("pageNo"), "1");
    EXPECT_EQ(home->naviBar()->title(), "所有行业");
    EXPECT_EQ(names().front(), "搜重庆火锅0");
}

// The search button pops the search screen and hands its text to the home list as a keyword.
TEST_F(HomePageTest, TheSearchScreenSwitchesTheListToItsKeyword) {
    open();
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 20; }));
    home->naviBar()->detail_btn->click();
    advance(1);
    auto* search = qobject_cast<SearchViewController*>(root->topViewController());
    ASSERT_TRUE(search);
    support::type(search->searchTF, QStringLiteral("串串"));
    support::tap(search->searchButton);
    advance(1);
    EXPECT_EQ(root->topViewController(), tabs);
    ASSERT_TRUE(settle([&] { return last("mch/search").form.value("keyword") == "串串"; }));
    EXPECT_EQ(names().value(0), "搜重庆串串0");
}

// The panel's delegate is called directly. A choice closes the panel and searches that trade, and
// an empty choice turns the title back to 所有行业.
TEST_F(HomePageTest, IndustryPanelChoiceFiltersAndClosesThePanel) {
    open();
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 20; }));
    support::tap(home->more_sort);
    ASSERT_TRUE(home->moresortView()->isVisible());
    home->moresortView()->delegate->selectSortWithSortName("休闲娱乐", "7");
    EXPECT_FALSE(home->moresortView()->isVisible());
    ASSERT_TRUE(settle([&] { return last("mch/search").form.value("trade") == "休闲娱乐"; }));
    EXPECT_EQ(home->naviBar()->title(), "休闲娱乐");
    home->moresortView()->delegate->selectSortWithSortName("", "");
    EXPECT_EQ(home->naviBar()->title(), "所有行业");
}

// The back button presents the city list with the hot cities in a fixed order, the located 重庆 and
// no recent cities. Choosing 昆明, the third hot button, closes the list and searches 昆明 with the
// hotel trade kept. It also asks for 昆明's banners and stores 昆明 as the only recent city, while the
// located city stays 重庆.
TEST_F(HomePageTest, ChoosingACityKeepsTheIndustryAndRemembersTheCity) {
    open();
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 20; }));
    support::tap(home->hotel_sort);
    idle();

    home->naviBar()->back_btn->click();
    advance(1);
    auto* cities = qobject_cast<CityListViewController*>(home->presentedViewController());
    ASSERT_TRUE(cities);
    EXPECT_EQ(cities->arrayHotCity, QStringList({"成都", "重庆", "昆明", "德阳", "资阳"}));
    EXPECT_EQ(cities->arrayLocatingCity, QStringList({"重庆"}));
    EXPECT_TRUE(cities->arrayHistoricalCity.isEmpty());
    CityButton* kunming = cities->hotCityGroupView()->buttons().value(2);
    ASSERT_TRUE(kunming);
    support::tap(kunming);
    advance(1);
    EXPECT_EQ(home->presentedViewController(), nullptr);

    ASSERT_TRUE(settle([&] { return last("mch/search").form.value("mchCity") == "昆明"; }));
    EXPECT_EQ(backTitle(), "昆明");
    EXPECT_EQ(home->currentCity(), "昆明");
    EXPECT_EQ(home->locationCity(), "重庆");
    EXPECT_EQ(last("mch/search").form.value("trade"), "酒店住宿");
    EXPECT_EQ(last("mch/recommend").form.value("city"), "昆明");
    EXPECT_EQ(
        kit::UserDefaults::standardUserDefaults().objectForKey("CommonlyUsedCity").toStringList(),
        QStringList({"昆明"}));
    // Kunming has no banners: row 0 is zero high and hidden.
    EXPECT_TRUE(home->bannerArray()->isEmpty());
    EXPECT_EQ(home->showTableView->rectForRowAtIndexPath({0, 0}).height(), 0);
    // A zero-high row may not exist; if it does, its content must be hidden.
    if (auto* row = home->showTableView->cellForRowAtIndexPath({0, 0})) {
        EXPECT_FALSE(row->contentView()->isVisible());
    }

    // A later fix only updates the located city: the chosen one stays.
    kit::Application::setConfiguration([&] {
        QJsonObject c = kit::Application::configuration();
        c.insert("defaultCity", "德阳市");
        return c;
    }());
    home->loadDataUseLocation();
    idle();
    EXPECT_EQ(home->locationCity(), "德阳");
    EXPECT_EQ(home->currentCity(), "昆明");
    EXPECT_EQ(backTitle(), "昆明");
}

// The recent list is stored before open so the city list shows it. Tapping the third, 昆明, swaps it
// with 成都. Choosing 德阳 directly puts it in front and drops the last entry, 成都.
TEST_F(HomePageTest, RecentCitiesSwapOrGoInFront) {
    kit::UserDefaults::standardUserDefaults().setObject(QStringList{"成都", "重庆", "昆明"},
                                                        "CommonlyUsedCity");
    open();
    settle([&] { return home->dataSouceArray().size() == 20; });
    home->naviBar()->back_btn->click();
    advance(1);
    auto* cities = qobject_cast<CityListViewController*>(home->presentedViewController());
    ASSERT_TRUE(cities);
    EXPECT_EQ(cities->arrayHistoricalCity, QStringList({"成都", "重庆", "昆明"}));
    support::tap(cities->historicalCityGroupView()->buttons().value(2));
    advance(1);
    EXPECT_EQ(
        kit::UserDefaults::standardUserDefaults().objectForKey("CommonlyUsedCity").toStringList(),
        QStringList({"昆明", "重庆", "成都"}));
    home->didClickedWithCityName("德阳");
    EXPECT_EQ(
        kit::UserDefaults::standardUserDefaults().objectForKey("CommonlyUsedCity").toStringList(),
        QStringList({"德阳", "昆明", "重庆"}));
}

// The high-quality reload is held at the peer, so it answers only after the switch to the digital
// search. Three requests are awaited: two from the start and the held reload. The list must keep
// its 20 search results, and the header must not stay refreshing.
TEST_F(HomePageTest, ALateAnswerOfAnEarlierModeIsNotShown) {
    open();
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 20; }));
    const auto reload = std::make_shared<HeldAnswer>();
    {
        std::lock_guard lock(heldMutex);
        heldHighQuality = reload;
    }
    kit::PullRefreshControl::header(home->showTableView)->beginRefreshing();
    ASSERT_TRUE(support::waitFor([&] { return peer->requestsTo("mch/highQuality").size() >= 3; }));
    support::tap(home->digital_sort);
    ASSERT_TRUE(support::waitFor([&] { return names().value(0).startsWith("搜"); }));
    reload->release(); // the reload of the earlier mode answers after the search
    idle();
    EXPECT_EQ(home->dataSouceArray().size(), 20);
    for (const QString& name : names())
        EXPECT_TRUE(name.startsWith("搜重庆通讯数码")) << name.toStdString();
    EXPECT_FALSE(kit::PullRefreshControl::header(home->showTableView)->isRefreshing());
}

// The failing search leaves the earlier 20 merchants in place and shows 网络连接不好 with a visible
// refresh button.
TEST_F(HomePageTest, AFailedReloadKeepsTheRowsUnderTheFailurePlaceholder) {
    open();
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 20; }));
    searchFails = true;
    support::tap(home->hotel_sort);
    ASSERT_TRUE(settle([&] { return !peer->requestsTo("mch/search").empty(); }));
    EXPECT_EQ(home->dataSouceArray().size(), 20);
    EXPECT_TRUE(names().front().startsWith("重庆"));
    NothingView* nothing = NoDataSouce::nothingView(home->showTableView);
    ASSERT_TRUE(nothing);
    EXPECT_TRUE(nothing->isVisible());
    EXPECT_EQ(nothing->alertLabel()->text(), "网络连接不好");
    EXPECT_TRUE(nothing->refresh_btn()->isVisible());
    // The button asks again with the installed (search) pair.
    searchFails = false;
    support::tap(nothing->refresh_btn());
    ASSERT_TRUE(settle([&] { return names().value(0).startsWith("搜"); }));
}

// Text drawn in a colour: its strokes reach the colour and nothing darker shows.
void expectInk(QWidget* label, const QColor& ink) {
    const QImage shot = support::grabShown(label);
    EXPECT_GT(support::countColor(shot, ink, 10), 0) << label->objectName().toStdString();
    EXPECT_EQ(support::countColor(shot, Qt::black, 40), 0) << label->objectName().toStdString();
}

// The name and industry labels must be drawn in the text and secondary text colours. The badge's
// top middle pixel, on its frame, must be the accent colour.
TEST_F(HomePageTest, TheBannerRowDrawsNameAndIndustryInTheirColours) {
    open();
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 20; }));
    auto* banner =
        qobject_cast<HomeBannerTableViewCell*>(home->showTableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(banner);
    expectInk(banner->detail_label, ui::textColor());
    expectInk(banner->mark_label, ui::secondaryTextColor());
    // The badge: an accent frame around accent text.
    const QImage badge = support::grabShown(banner->sort_label);
    EXPECT_TRUE(support::sameColor(support::colorAt(badge, QPoint(badge.width() / 2, 0)),
                                   ui::accentColor(), 12));
}

// After the failed search and the network message, the banner row must still be drawn whole. The
// placeholder must start at or below the row's bottom, and the grabs of its label and button must
// hold no white.
TEST_F(HomePageTest, AFailedReloadShowsItsPlaceholderBelowTheBannersAndOverTheRows) {
    open();
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 20; }));
    searchFails = true;
    support::tap(home->hotel_sort);
    ASSERT_TRUE(settle([&] { return !peer->requestsTo("mch/search").empty(); }));
    advance(3); // the network message goes
    NothingView* nothing = NoDataSouce::nothingView(home->showTableView);
    ASSERT_TRUE(nothing && nothing->isVisible());
    auto* banner =
        qobject_cast<HomeBannerTableViewCell*>(home->showTableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(banner);
    // The banner row is still seen whole, and the placeholder starts where it ends.
    expectInk(banner->detail_label, ui::textColor());
    EXPECT_GE(nothing->y(), banner->geometry().bottom());
    // No card of a row shows through the placeholder's text or button.
    for (QWidget* part : {static_cast<QWidget*>(nothing->alertLabel()),
                          static_cast<QWidget*>(nothing->refresh_btn())}) {
        const QImage shot = support::grabShown(part);
        EXPECT_EQ(support::countColor(shot, Qt::white, 0), 0) << part->objectName().toStdString();
    }
}

// Runs once for each size that support::phoneScreens gives.
class HomePlaceholderTest : public HomePageTest, public ::testing::WithParamInterface<QSize> {};

// Under the tab bar's edge or past the list's end the refresh button could not be tapped: after
// a failed reload of a list with banners and rows, and for an empty city, what the placeholder
// says (and its button) shows whole inside the list on every screen size.
TEST_P(HomePlaceholderTest, AFailedReloadAndAnEmptyCityShowTheirTextAndButtonWhole) {
    // The refresh button is tapped through the window, so it must be reachable where it is drawn.
    // With search working again the rows return and the placeholder hides. Then, with no banners,
    // the empty city shows the no-data note.
    open(GetParam());
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 20; }));
    searchFails = true;
    support::tap(home->hotel_sort);
    ASSERT_TRUE(settle([&] { return !peer->requestsTo("mch/search").empty(); }));
    advance(3); // the network message goes
    EXPECT_TRUE(support::placeholderShows(home->showTableView, "网络连接不好", true));

    searchFails = false;
    NothingView* nothing = NoDataSouce::nothingView(home->showTableView);
    support::tapThroughWindow(nothing->refresh_btn());
    ASSERT_TRUE(settle([&] { return names().value(0).startsWith("搜"); }));
    EXPECT_FALSE(nothing->isVisible());

    bannersInChongqing = 0;
    home->didClickedWithCityName("空城");
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().isEmpty(); }));
    advance(3);
    EXPECT_TRUE(support::placeholderShows(home->showTableView, "暂时没有数据", false));
}

INSTANTIATE_TEST_SUITE_P(EverySize, HomePlaceholderTest, support::phoneScreens(),
                         support::ScreenName());

class HomeTextsTest : public HomePageTest, public ::testing::WithParamInterface<QSize> {};

// The titles of the tabs not chosen read on the bar.
TEST_P(HomeTextsTest, TheTitlesOfTheOtherTabsReadOnTheBar) {
    open(GetParam());
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 20; }));
    // The selected tab is skipped; every other tab's title must reach a contrast of at least 3.0
    // against ui::grayColor().
    for (int i = 0; i < tabs->viewControllers().size(); ++i) {
        if (i == tabs->selectedIndex())
            continue;
        QToolButton* button = tabs->tabButton(i);
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_GE(support::textContrast(support::grabShown(button), ui::grayColor()), 3.0);
    }
}

// A row's detail and distance, and what an empty list says, read on what they are drawn on.
TEST_P(HomeTextsTest, TheRowsLighterTextsAndTheEmptyListsNoteRead) {
    open(GetParam());
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 20; }));
    kit::TableView* table = home->showTableView;
    auto* banner = qobject_cast<HomeBannerTableViewCell*>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(banner);
    EXPECT_GE(
        support::textContrast(support::grabShown(banner->mark_label), ui::secondaryTextColor()),
        3.0);
    // Row 2 is scrolled to the middle without animation so its distance label shows in full before
    // it is grabbed.
    table->scrollToRowAtIndexPath({0, 2}, kit::TableView::ScrollPosition::Middle, false);
    advance(0.1);
    auto* row = qobject_cast<HomeDetailTableViewCell*>(table->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(row);
    EXPECT_GE(
        support::textContrast(support::grabShown(row->kimter_label), ui::secondaryTextColor()),
        3.0);

    // No banners and an empty city leave the list without rows, so the placeholder's note can be
    // measured too.
    bannersInChongqing = 0;
    home->didClickedWithCityName("空城");
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().isEmpty(); }));
    advance(3);
    NothingView* nothing = NoDataSouce::nothingView(table);
    ASSERT_TRUE(nothing && nothing->isVisible());
    EXPECT_GE(support::textContrast(support::grabShown(nothing->alertLabel()),
                                    ui::placeholderTextColor()),
              3.0);
}

// Long city names, chosen as a customer chooses them: on the bar the city ends in "…" before the
// title, which shows whole; in the city list each name ends in "…" inside its button, and the
// buttons stay clear of the letter index.
TEST_P(HomeTextsTest, LongCityNamesEndInTheirOwnSpace) {
    open(GetParam());
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 20; }));
    support::Finger finger(window.get());
    BaseNavigationBar* bar = home->naviBar();
    // Taps the bar's back button as a finger would and returns the presented city list, or null.
    const auto openCities = [&] {
        finger.tap(support::centreInWindow(bar->back_btn));
        advance(1);
        return qobject_cast<CityListViewController*>(home->presentedViewController());
    };
    // Types the search text, when there is one, and taps the city's row (or its hot button).
    const auto choose = [&](const QString& typed, const QString& name) {
        CityListViewController* cities = openCities();
        ASSERT_TRUE(cities);
        QWidget* target = nullptr;
        if (typed.isEmpty()) {
            target = support::findByText(cities->hotCityGroupView(), name);
        } else {
            support::type(cities->searchText(), typed);
            advance(1);
            for (kit::TableViewCell* cell : cities->tableView()->visibleCells())
                if (cell->textLabel()->text() == name)
                    target = cell;
        }
        ASSERT_TRUE(target) << name.toStdString();
        finger.tap(support::centreInWindow(target));
        advance(1);
        // The choice is done only once the bar's back title holds the full chosen name.
        ASSERT_TRUE(settle([&] { return backTitle() == name; }));
    };

    // Each long name is reached by typing its search text, kezi or aba, and tapping its row.
    for (const QString name : {"克孜勒苏柯尔克孜自治州", "阿坝藏族羌族自治州"}) {
        choose(name.startsWith(u'克') ? QStringLiteral("kezi") : QStringLiteral("aba"), name);
        SCOPED_TRACE(name.toStdString());
        auto* city = qobject_cast<ElidedLabel*>(bar->back_title);
        ASSERT_TRUE(city);
        // Elision is checked only when the name did not fit: the shown text must keep the first
        // character and end in U+2026.
        if (city->shownText() != name) {
            EXPECT_TRUE(city->shownText().endsWith(QChar(0x2026)));
            EXPECT_TRUE(city->shownText().startsWith(name.left(1)));
        }
        EXPECT_TRUE(support::showsWholeText(bar->title_label));
        // On the bar's pixels, between the arrow and the search button: the city's white text,
        // a clear gap, then the title, centred.
        const QImage shot = support::grabShown(bar);
        // Exactly two ink runs are expected between the back arrow and the search button, the city
        // and the title. There must be more than 6 pixels between them, and the title must lie
        // within a pixel of a centred "首页".
        const auto runs =
            support::barTextRuns(shot, bar->back_btn->geometry().right() + 1, bar->detail_btn->x());
        ASSERT_EQ(runs.size(), 2);
        EXPECT_LT(runs.at(0).second + 6, runs.at(1).first);
        const qreal title = QFontMetricsF(bar->title_label->font()).horizontalAdvance("首页");
        EXPECT_GE(runs.at(1).first, (bar->width() - title) / 2 - 1);
        EXPECT_LE(runs.at(1).second + 1, (bar->width() + title) / 2 + 1);
    }

    // The long names among the recent cities, one of them in the last column.
    choose(QString(), QStringLiteral("成都"));
    CityListViewController* cities = openCities();
    ASSERT_TRUE(cities);
    // Choosing 成都 after the two long names puts it in front with the long names behind it, so one
    // of them lands in the last column.
    EXPECT_EQ(cities->arrayHistoricalCity,
              QStringList({"成都", "阿坝藏族羌族自治州", "克孜勒苏柯尔克孜自治州"}));
    QWidget* index = cities->tableView()->sectionIndexView();
    const int indexLeft = index->mapTo(window.get(), QPoint(0, 0)).x();
    const QImage shot = support::grabWindow(window.get());
    for (ButtonGroupView* group : {cities->historicalCityGroupView(), cities->hotCityGroupView()}) {
        for (CityButton* button : group->buttons()) {
            const QString name = button->cityItem()->titleName;
            SCOPED_TRACE(name.toStdString());
            const QRect frame(button->mapTo(window.get(), QPoint(0, 0)), button->size());
            // Each button must end more than 4 pixels left of the letter index.
            EXPECT_LT(frame.right() + 4, indexLeft);
            auto* label = qobject_cast<ElidedLabel*>(button->titleName());
            ASSERT_TRUE(label);
            if (label->shownText() != name) {
                EXPECT_TRUE(label->shownText().endsWith(QChar(0x2026)));
                EXPECT_TRUE(label->shownText().startsWith(name.left(1)));
            }
            // The name's strokes keep clear of the button's border on both sides.
            const QRect ink = support::boundingBoxOf(
                shot.copy(frame), label->palette().color(QPalette::WindowText), 40);
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_GE(ink.left(), 3);
            EXPECT_LE(ink.right(), frame.width() - 4);
        }
        // Nothing of the buttons lies under the index beside them.
        const QRect band(indexLeft, group->mapTo(window.get(), QPoint(0, 0)).y(), index->width(),
                         group->height());
        EXPECT_EQ(support::countColor(shot, band, Qt::white, 2), 0);
    }
    // Closes the list through its cancel button, so no screen is left presented.
    finger.tap(support::centreInWindow(support::findByName(cities, "cancelButton")));
    advance(1);
}

INSTANTIATE_TEST_SUITE_P(EverySize, HomeTextsTest, support::phoneScreens(), support::ScreenName());

class HomeFooterTest : public HomePageTest, public ::testing::WithParamInterface<QSize> {};

// After a search that finds nothing the list is only its banner row; "所有" fills it again
// without a scroll, and the load-more bar must go down with the list's end, not stay over the
// first merchant's name.
TEST_P(HomeFooterTest, TheLoadMoreBarFollowsTheListsEndWhenItGrowsWithoutAScroll) {
    open(GetParam());
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 20; }));
    // The keyword 没有的 empties the list, and 所有 then refills it with 20 without any scroll.
    kit::NotificationCenter::defaultCenter().postNotificationName(
        "SearchKeyWord", {{"keyword", QStringLiteral("没有的")}});
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().isEmpty(); }));
    advance(3);
    support::tap(home->all_sort);
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 20; }));
    kit::TableView* table = home->showTableView;
    auto* footer = kit::PullRefreshControl::footer(table);
    ASSERT_TRUE(footer);
    // The footer's top must be at or below the content's end in view coordinates: content height
    // minus offset, rounded.
    EXPECT_GE(footer->view()->y(),
              qRound(table->contentSize().height() - table->contentOffset().y()));
    for (const kit::IndexPath& path : table->indexPathsForVisibleRows()) {
        // Rows that reach below the table's visible height are skipped, so only fully shown rows
        // need whole names.
        if (table->rectForRowAtIndexPath(path).bottom() - table->contentOffset().y() >
            table->height())
            continue;
        QLabel* name = nullptr;
        if (auto* row = qobject_cast<HomeDetailTableViewCell*>(table->cellForRowAtIndexPath(path)))
            name = row->name_label;
        else if (auto* best = qobject_cast<HomeHighqualityTableViewCell*>(
                     table->cellForRowAtIndexPath(path)))
            name = best->name_label;
        if (!name)
            continue;
        SCOPED_TRACE(name->text().toStdString());
        EXPECT_TRUE(support::showsWholeText(name));
    }
}

INSTANTIATE_TEST_SUITE_P(EverySize, HomeFooterTest, support::phoneScreens(), support::ScreenName());

// 空城 has no merchants and, since only 重庆 gets banners, no banners either. The note must show
// 暂时没有数据 without a refresh button.
TEST_F(HomePageTest, AnEmptyCityWithoutBannersShowsTheNoDataPlaceholder) {
    open();
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 20; }));
    home->didClickedWithCityName("空城");
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().isEmpty(); }));
    NothingView* nothing = NoDataSouce::nothingView(home->showTableView);
    ASSERT_TRUE(nothing);
    EXPECT_TRUE(nothing->isVisible());
    EXPECT_EQ(nothing->alertLabel()->text(), "暂时没有数据");
    EXPECT_FALSE(nothing->refresh_btn()->isVisible());
}

// Starting with no banners, the banner row is 0 high. After a refresh with two, it shows the
// first, and within 4.9 seconds the scroller moves to the second. After the count drops to one,
// the carousel must rest on item 0 through nine seconds.
TEST_F(HomePageTest, BannersComeBackWithACityThatHasThem) {
    bannersInChongqing = 0;
    open();
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 20; }));
    EXPECT_EQ(home->showTableView->rectForRowAtIndexPath({0, 0}).height(), 0);
    bannersInChongqing = 2;
    kit::PullRefreshControl::header(home->showTableView)->beginRefreshing();
    ASSERT_TRUE(settle([&] { return home->bannerArray()->size() == 2; }));
    auto* banner =
        qobject_cast<HomeBannerTableViewCell*>(home->showTableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->contentView()->isVisible());
    EXPECT_EQ(banner->detail_label->text(), "推荐重庆0");
    EXPECT_EQ(banner->swipeView->numberOfItems(), 2);
    // The shared scroller pages through them.
    advance(4.9);
    EXPECT_EQ(banner->swipeView->currentItemIndex(), 1);
    EXPECT_EQ(banner->detail_label->text(), "推荐重庆1");

    // Down to one banner: nothing past the end is asked for, and paging stops.
    bannersInChongqing = 1;
    kit::PullRefreshControl::header(home->showTableView)->beginRefreshing();
    ASSERT_TRUE(settle([&] { return home->bannerArray()->size() == 1; }));
    advance(9);
    EXPECT_EQ(banner->swipeView->currentItemIndex(), 0);
    EXPECT_EQ(banner->detail_label->text(), "推荐重庆0");
}

// With a location answer that gives no city, the screen keeps 成都. It asks for nothing beyond the
// start's 成都市 page.
TEST_F(HomePageTest, NoCityFromTheFixFallsBackToChengduWithoutARefresh) {
    kit::LocationService::setTestAnswer(
        kit::LocationService::TestAnswer{std::nullopt, true, false});
    open();
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 20; }));
    EXPECT_EQ(backTitle(), "成都");
    EXPECT_EQ(home->currentCity(), "成都");
    EXPECT_EQ(home->locationCity(), "成都");
    // The start's page of 成都市 stays; nothing asked again.
    ASSERT_EQ(peer->requestsTo("mch/highQuality").size(), 1u);
    EXPECT_EQ(names().value(0), "成都市0");

    // Error 2 reports "成都市" as the city: it is taken like a located one, and the list reloads.
    kit::LocationService::setTestAnswer(kit::LocationService::TestAnswer{2, false, false});
    home->loadDataUseLocation();
    // The located reload asks for 成都 without 市, so the first name becomes 成都0.
    ASSERT_TRUE(settle([&] { return names().value(0) == "成都0"; }));
    EXPECT_EQ(backTitle(), "成都");
    EXPECT_EQ(home->currentCity(), "成都");
    EXPECT_EQ(last("mch/highQuality").form.value("city"), "成都");
}

// A page indicator as a picture shows it: three or more light dots of one size in a row.
bool showsPageDots(const QImage& image) {
    // Near-white patches up to 20 by 20 are candidate dots. One counts as part of an indicator
    // when at least three of them, itself included, share its centre height and size within 2
    // pixels.
    QList<QRect> dots;
    for (const QRect& patch : support::patchesOf(image, Qt::white, 100))
        if (patch.width() <= 20 && patch.height() <= 20)
            dots << patch;
    for (const QRect& dot : dots) {
        const auto inRow = std::count_if(dots.begin(), dots.end(), [&](const QRect& other) {
            return std::abs(other.center().y() - dot.center().y()) <= 2 &&
                   std::abs(other.width() - dot.width()) <= 2 &&
                   std::abs(other.height() - dot.height()) <= 2;
        });
        if (inRow >= 3)
            return true;
    }
    return false;
}

// With isFirstLaunch removed, the guide shows four pages with the page control hidden, and no
// request is made while it shows. On the last page the enter button sits 75 from the left, 225
// wide and 150 high, with its top at 667 − 30 − 150 = 487. Tapping it removes the guide, stores
// "1", and the list then loads.
TEST_F(HomePageTest, FirstLaunchWaitsForTheGuide) {
    kit::UserDefaults::standardUserDefaults().removeObjectForKey("isFirstLaunch");
    open();
    kit::IntroPager* guide = home->introductionView();
    ASSERT_TRUE(guide);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_EQ(guide->numberOfPages(), 4);
    EXPECT_TRUE(guide->isPageControlHidden());
    idle();
    EXPECT_TRUE(peer->requests().empty());
    // No page shows dots of its own either.
    for (int page = 0; page < 4; ++page) {
        guide->scrollToPage(page, false);
        EXPECT_FALSE(showsPageDots(support::grabShown(guide))) << page;
    }

    guide->scrollToPage(3, false);
    advance(0.5);
    EXPECT_EQ(guide->enterButton()->geometry(), QRect(75, 667 - 30 - 150, 225, 150));
    support::tap(guide->enterButton());
    EXPECT_EQ(home->introductionView(), nullptr);
    EXPECT_EQ(kit::UserDefaults::standardUserDefaults().stringForKey("isFirstLaunch"), "1");
    ASSERT_TRUE(settle([&] { return home->dataSouceArray().size() == 20; }));
}

// Without a login, tapping 我的 keeps tab 0 selected and presents a login screen in a navigation
// stack. After that is dismissed tab 1 opens freely, and once logged in tab 2 is selected and its
// title drawn bold. The login flag is reset at the end because the user info is shared.
TEST_F(HomePageTest, TheMineTabNeedsALogin) {
    open();
    settle([&] { return home->dataSouceArray().size() == 20; });
    EXPECT_EQ(tabs->tabButton(0)->text(), "首页");
    EXPECT_EQ(tabs->tabButton(2)->text(), "我的");
    support::tap(tabs->tabButton(2));
    EXPECT_EQ(tabs->selectedIndex(), 0);
    auto* stack = qobject_cast<kit::NavigationController*>(home->presentedViewController());
    ASSERT_TRUE(stack);
    EXPECT_TRUE(qobject_cast<LoginViewController*>(stack->topViewController()));
    // A second tap while it slides in opens no second login screen.
    support::tap(tabs->tabButton(2));
    advance(0.5);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(home->presentedViewController(), stack);
    EXPECT_EQ(window->findChildren<LoginViewController*>().size(), 1);
    stack->dismissViewControllerAnimated(false);
    advance(0.5);
    support::tap(tabs->tabButton(1));
    EXPECT_EQ(tabs->selectedIndex(), 1);
    QVBUserInfo::shareUserInfos()->setCurrentLogined(true);
    support::tap(tabs->tabButton(2));
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_TRUE(tabs->tabButton(2)->font().bold());
    EXPECT_FALSE(tabs->tabButton(0)->font().bold());
    QVBUserInfo::shareUserInfos()->setCurrentLogined(false);
}

} // namespace
