// The home tab comes with its own change; until then this program has nothing to drive here.
#if __has_include("discovery/home/HomePageViewController.h")

#include "EndToEndFixture.h"

#include "DemoStore.h"

#include "discovery/city/CityListViewController.h"
#include "discovery/home/HomePageViewController.h"
#include "discovery/home/MoreSortView.h"
#include "discovery/home/SearchViewController.h"
#include "discovery/merchant/BussessDetailViewController.h"
#include "discovery/news/InformationViewController.h"
#include "kit/data/UserDefaults.h"
#include "kit/lists/PullRefreshControl.h"
#include "kit/lists/TableView.h"
#include "kit/screens/TabBarController.h"
#include "session/QVBUserInfo.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

// The fixture drives the home page controller, read from tab 0 of the main tab bar, and checks
// what it shows against merchants read straight from the demo store.
class HomeEndToEndTest : public EndToEndTest {
protected:
    void SetUp() override {
        // The first-launch guide has been entered before; no recent cities.
        kit::UserDefaults& defaults = kit::UserDefaults::standardUserDefaults();
        // These defaults are written before the base SetUp runs, so they are already in place when
        // it does; root's tab bar is read only after that call.
        defaults.setObject(QStringLiteral("1"), QStringLiteral("isFirstLaunch"));
        defaults.removeObjectForKey(QStringLiteral("CommonlyUsedCity"));
        // With no coordinate at the start, every test waits for the location service to place the
        // customer; waitForFirstPage checks for this through the distances.
        QVBUserInfo::shareUserInfos()->setLocationCoordinate({});
        EndToEndTest::SetUp();
        home = qobject_cast<HomePageViewController*>(
            root->mainTabBarController()->viewControllers().value(0));
        // A fatal failure in SetUp stops gtest from running the test body, so the tests may use
        // home without checking it.
        ASSERT_NE(home, nullptr);
    }

    // The sandbox's merchants of a city that pass the filter.
    QList<QJsonObject> merchantsOf(
        const QString& city, const std::function<bool(const QJsonObject&)>& accept =
                                 [](const QJsonObject&) { return true; }) {
        // The mutex stays held for the whole scan, so no other access to the store can change the
        // merchant list while it is read.
        std::lock_guard lock(store().mutex());
        QList<QJsonObject> out;
        // Cities must match exactly, and results keep the store's order; with the default filter,
        // every merchant of the city is returned.
        for (const QJsonValue& v : store().merchants())
            if (v.toObject().value("city").toString() == city && accept(v.toObject()))
                out << v.toObject();
        return out;
    }
    // Codes, since a few demo merchants share a name.
    QStringList codesShown() const {
        QStringList out;
        // Rows are read in the order they are shown, and duplicates are kept, so PullingUp can
        // count them.
        for (const auto& m : home->dataSouceArray())
            out << m->code;
        return out;
    }
    // Waits for the first page of the city's list as the location service placed the customer.
    void waitForFirstPage() {
        // Twenty rows is one full page. The streamed size and shown text explain a timeout; a
        // fatal failure here only leaves this helper.
        ASSERT_TRUE(until([&] {
            // A page asked for before the location fix came has no distances; the fix reloads.
            return home->dataSouceArray().size() == 20 && !home->bannerArray()->isEmpty() &&
                   home->currentCity() == QStringLiteral("成都") &&
                   !home->dataSouceArray().first()->distance.isEmpty();
        })) << home->dataSouceArray().size()
            << " " << shownList().toStdString();
    }
    void pullUp() {
        kit::TableView* table = home->showTableView;
        // The table sits at its bottom before the drag. The upward drag of 300 then pulls past the
        // end, which is what triggers loading the next page.
        table->setContentOffset(table->maximumContentOffset());
        advance(0.1);
        drag(table->viewport(), -300);
    }
    // Waits until the list holds exactly the merchants expected, in any order, after a switch.
    bool untilListIs(const QList<QJsonObject>& expected) {
        QStringList names;
        for (const QJsonObject& m : expected)
            names << m.value("code").toString();
        names.sort();
        const bool ok = until([&] {
            // The check waits for the first page before comparing. If 7 are expected, it waits for
            // 7 rows; if 45 are expected, it waits for 20.
            if (home->dataSouceArray().size() < std::min<qsizetype>(20, names.size()))
                return false;
            if (home->dataSouceArray().size() < names.size())
                pullUp();
            QStringList got = codesShown();
            got.sort();
            // Both lists are sorted, so order is ignored, but a duplicate row still makes them
            // differ.
            return got == names;
        });
        // A mismatch is only an EXPECT, so the test goes on, with both code lists shown in the
        // failure message.
        EXPECT_TRUE(ok) << codesShown().join(',').toStdString() << " want "
                        << names.join(',').toStdString();
        return ok;
    }

    HomePageViewController* home = nullptr;
};

TEST_F(HomeEndToEndTest, HomeListsTheCityNearestFirstWithDistances) {
    waitForFirstPage();
    EXPECT_TRUE(isShown(QStringLiteral("成都")));
    EXPECT_TRUE(isShown(home->dataSouceArray().first()->name)) << shownList().toStdString();
    // High-quality merchants lead, each part nearest first; every merchant has its distance.
    static const QRegularExpression distance(QStringLiteral("^\\d+m$|^\\d+\\.\\dkm$"));
    // For example, "1.2km" gives 1200 and "850m" gives 850.
    auto metres = [](const QString& text) {
        return text.endsWith(QStringLiteral("km")) ? text.chopped(2).toDouble() * 1000
                                                   : text.chopped(1).toDouble();
    };
    const auto& list = home->dataSouceArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        EXPECT_TRUE(distance.match(list.at(i)->distance).hasMatch())
            << list.at(i)->distance.toStdString();
        // Within one quality group, a distance may step back by up to 100 m, the step of one
        // decimal of a kilometre. For example, "1.3km" followed by "1.2km" passes, since 1300 ≤
        // 1200 + 100.
        if (i > 0 && list.at(i)->highQuality == list.at(i - 1)->highQuality) {
            EXPECT_LE(metres(list.at(i - 1)->distance), metres(list.at(i)->distance) + 100) << i;
        }
        if (i > 0) {
            // A high-quality merchant never follows one that is not, so the high-quality merchants
            // form one leading block.
            EXPECT_FALSE(list.at(i)->isHighQuality() && !list.at(i - 1)->isHighQuality()) << i;
        }
    }
    // The banner holds the city's recommended merchants.
    const auto recommended = merchantsOf(
        QStringLiteral("成都"), [](const QJsonObject& m) { return m.value("recommend") == "1"; });
    // The banner holds at most five merchants: 8 recommended merchants give 5 banner entries, and
    // 3 give 3.
    EXPECT_EQ(home->bannerArray()->size(), std::min<qsizetype>(5, recommended.size()));
    // A row opens its merchant.
    const auto first = list.first();
    QWidget* row = nullptr;
    // Of the visible widgets whose text is the first merchant's name, the last one found is
    // tapped.
    for (QWidget* w : support::visibleWidgets(home->showTableView))
        if (w->property("text").toString() == first->name)
            row = w;
    ASSERT_NE(row, nullptr);
    support::tap(row);
    ASSERT_TRUE(until([&] { return top<BussessDetailViewController>() != nullptr; }));
    // The detail screen was given the tapped row's merchant; its address showing means that the
    // detail data has loaded.
    EXPECT_EQ(top<BussessDetailViewController>()->model()->code, first->code);
    EXPECT_TRUE(until([&] { return isShown(first->address); })) << shownList().toStdString();
}

TEST_F(HomeEndToEndTest, PullingUpLoadsEveryPageOfTheCity) {
    waitForFirstPage();
    const qsizetype total = merchantsOf(QStringLiteral("成都")).size();
    // More than 40 merchants means the loop below needs at least three pages.
    ASSERT_GT(total, 40);
    // want counts up by one page each pass until it covers total. With total 53: pass 1 expects
    // 40, pass 2 expects 53, and the loop then stops at 80.
    for (qsizetype want = 40; want < total + 20; want += 20) {
        pullUp();
        // A pull made while the footer still finishes the last page is ignored, as on a phone:
        // pull again until the page comes.
        ASSERT_TRUE(until([&] {
            if (home->dataSouceArray().size() == std::min(want, total))
                return true;
            // Pulling again only when the footer is idle avoids piling up pulls during a load.
            const auto* footer = kit::PullRefreshControl::footer(home->showTableView);
            if (footer && !footer->isRefreshing())
                pullUp();
            return false;
        })) << home->dataSouceArray().size();
    }
    QStringList names = codesShown();
    names.removeDuplicates();
    // After duplicates are removed, the count must still be total, so no merchant is repeated or
    // missing.
    EXPECT_EQ(names.size(), total);
}

TEST_F(HomeEndToEndTest, KeywordSearchListsTheMatchingMerchants) {
    waitForFirstPage();
    const QString keyword = QStringLiteral("火锅");
    const auto expected = merchantsOf(QStringLiteral("成都"), [&](const QJsonObject& m) {
        // A merchant counts as a match when any of these five fields contains the keyword.
        for (const char* key : {"name", "keyword", "desc", "address", "trade"})
            if (m.value(QLatin1String(key)).toString().contains(keyword))
                return true;
        return false;
    });
    ASSERT_FALSE(expected.isEmpty());
    tapNamed(QStringLiteral("detail_btn"));
    ASSERT_TRUE(until([&] { return top<SearchViewController>() != nullptr; }));
    support::type(support::findByName(window.get(), QStringLiteral("searchTF")), keyword);
    tapNamed(QStringLiteral("search_btn"));
    // Tapping search closes the search screen and hands the keyword back to home.
    ASSERT_TRUE(until([&] { return top<SearchViewController>() == nullptr; }));
    EXPECT_EQ(home->keyWord(), keyword);
    untilListIs(expected);
    EXPECT_TRUE(isShown(QStringLiteral("所有行业")));
}

TEST_F(HomeEndToEndTest, IndustryPanelFiltersTheList) {
    waitForFirstPage();
    const QString trade = QStringLiteral("休闲娱乐");
    tapText(QStringLiteral("更多"));
    QWidget* panel = support::findByName(window.get(), QStringLiteral("MoreSortView"));
    ASSERT_NE(panel, nullptr);
    // The panel fills its industries after it opens, so the test waits for the one it needs.
    ASSERT_TRUE(until([&] { return support::findByText(panel, trade) != nullptr; }))
        << shownList().toStdString();
    support::tap(support::findByText(panel, trade));
    ASSERT_TRUE(until([&] { return home->currentIndustry() == trade; }));
    untilListIs(merchantsOf(QStringLiteral("成都"), [&](const QJsonObject& m) {
        // Only an exact trade match counts here.
        return m.value("trade").toString() == trade;
    }));
    EXPECT_TRUE(isShown(trade));
}

TEST_F(HomeEndToEndTest, ChoosingACityListsItsMerchants) {
    waitForFirstPage();
    tapNamed(QStringLiteral("back_btn"));
    ASSERT_TRUE(until([&] { return isShown(QStringLiteral("热门城市")); }))
        << shownList().toStdString();
    // The city list is found by object name, and the search is limited to it, so the tap lands on
    // the list's entry.
    QWidget* list = support::findByName(window.get(), QStringLiteral("CityListViewController"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(support::findByText(list, QStringLiteral("重庆")), nullptr);
    support::tap(support::findByText(list, QStringLiteral("重庆")));
    ASSERT_TRUE(until([&] {
        // The home page must show the new city and the city list must be gone; only then is the
        // list compared.
        return home->currentCity() == QStringLiteral("重庆") &&
               !support::findByName(window.get(), QStringLiteral("CityListViewController"));
    }));
    untilListIs(merchantsOf(QStringLiteral("重庆")));
    EXPECT_TRUE(until([&] {
        // The banner is checked through its first merchant's address, which must name the new
        // city.
        return !home->bannerArray()->isEmpty() &&
               home->bannerArray()->first()->address.contains(QStringLiteral("重庆"));
    }));
    // SetUp removed this key, so the single entry proves that choosing one city records exactly
    // that city.
    EXPECT_EQ(kit::UserDefaults::standardUserDefaults()
                  .objectForKey(QStringLiteral("CommonlyUsedCity"))
                  .toStringList(),
              QStringList{QStringLiteral("重庆")});
}

TEST_F(HomeEndToEndTest, NewsTabShowsTheNews) {
    waitForFirstPage();
    tapText(QStringLiteral("资讯"));
    auto* news = qobject_cast<InformationViewController*>(
        root->mainTabBarController()->viewControllers().value(1));
    ASSERT_NE(news, nullptr);
    ASSERT_TRUE(until([&] { return news->dataSouceArray()->size() == 20; }));
    EXPECT_TRUE(isShown(news->dataSouceArray()->first()->title)) << shownList().toStdString();
}

} // namespace

#endif
