/*
 * Tests the news tab against the peer API server set up by InformationTest. It covers the banner
 * and list requests, the banner carousel row above the news rows, paging by pull-up and starting
 * over by pull-down, the placeholder views for empty data, failure handling, and which taps open
 * which page. Each open() waits for two banner requests and one list request, so later settle()
 * calls count cumulatively from those totals. Time moves through the fake clock with advance(),
 * and answers are awaited with idle() or waitFor.
 */
#include "InformationFixture.h"

#include "discovery/banners/AutoScroller.h"
#include "discovery/news/InformationBannerModel.h"
#include "discovery/news/InformationBannerTableViewCell.h"
#include "discovery/news/InformationDetailTableViewCell.h"
#include "discovery/news/InformationDetailViewController.h"
#include "kit/lists/Carousel.h"
#include "kit/lists/PageControl.h"
#include "support/Finger.h"
#include "support/PhoneScreens.h"
#include "support/Pixels.h"
#include "ui/BaseHtmlViewController.h"
#include "ui/BaseNavigationBar.h"
#include "ui/Colors.h"
#include "ui/NoDataSouce.h"
#include "ui/NothingView.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Row 0 of section 0 holds the banner cell; the cast yields null if that row holds anything else.
InformationBannerTableViewCell* bannerRow(kit::TableView* table) {
    return qobject_cast<InformationBannerTableViewCell*>(table->cellForRowAtIndexPath({0, 0}));
}

TEST(InformationBannerModelTest, ReadsEveryFieldAsTextWithEmptyFallbacks) {
    // Every field becomes text: the number id 42 reads as "42", the null title and the missing
    // mark become empty strings, and an empty object yields an empty id.
    auto model = InformationBannerModel::modelWithDic(QJsonObject{{"id", 42},
                                                                  {"title", QJsonValue::Null},
                                                                  {"cover", "http://x/c.png"},
                                                                  {"detailUrl", "http://x/d"},
                                                                  {"createTime", "08-18"}});
    EXPECT_EQ(model->informationId, "42");
    EXPECT_EQ(model->title, "");
    EXPECT_EQ(model->mark, "");
    EXPECT_EQ(model->cover, "http://x/c.png");
    EXPECT_EQ(model->detailUrl, "http://x/d");
    EXPECT_EQ(model->createTime, "08-18");
    EXPECT_EQ(InformationBannerModel::modelWithDic({})->informationId, "");
}

TEST_F(InformationTest, LoadingAsksForTheBannerTwiceAndTheFirstPageOnce) {
    open();
    idle();
    // The requests run side by side, so the peer may see them in any order.
    const auto banners = peer->requestsTo(kBannerPath);
    const auto lists = peer->requestsTo(kListPath);
    // Exactly three requests means nothing is repeated or added once the tab is idle.
    EXPECT_EQ(peer->requests().size(), 3u);
    ASSERT_EQ(banners.size(), 2u);
    ASSERT_EQ(lists.size(), 1u);
    for (const auto& banner : banners) {
        EXPECT_EQ(banner.method, "POST");
        EXPECT_FALSE(banner.form.contains("token"));
    }
    EXPECT_EQ(lists[0].method, "GET");
    // The list asks for page 1 with a page size of 20, the size the paging test uses to fill one
    // page.
    EXPECT_EQ(lists[0].form.value("pageNo"), "1");
    EXPECT_EQ(lists[0].form.value("pageSize"), "20");
    EXPECT_FALSE(lists[0].form.contains("token"));

    EXPECT_EQ(screen->naviBar()->title_label->text(), "资讯");
    EXPECT_FALSE(screen->naviBar()->back_btn->isVisible());
}

TEST_F(InformationTest, TheBannerIsAskedForBeforeTheListAnswers) {
    // The list never answers: the first banner request cannot wait for it.
    support::ApiPeer::Reply never;
    // A negative delay makes the peer never answer page 1, so the header keeps refreshing while
    // the banner still arrives.
    never.delaySeconds = -1;
    setPageReply(1, never);
    setBanners(items(1, 101, QStringLiteral("头条")));
    screen = new InformationViewController;
    navigation = new kit::NavigationController(screen);
    window->setContent(navigation);
    navigation->show();
    clock->flush();
    EXPECT_TRUE(support::waitFor([&] { return screen->bannerArray()->size() == 1; }));
    EXPECT_TRUE(header()->isRefreshing());
}

TEST_F(InformationTest, ShowsTheBannerAndTheListBelowIt) {
    setBanners(items(3, 101, QStringLiteral("头条")));
    setPage(1, items(2));
    open(3);

    // Three rows are the banner row plus the two items.
    ASSERT_EQ(rows(), 3);
    const qreal width = window->width();
    // Row 0 is half the window width plus 113 tall, e.g. 375 × 0.5 + 113 = 300.5 on a 375-wide
    // window; each news row is 105 tall.
    EXPECT_EQ(table()->rectForRowAtIndexPath({0, 0}).height(), width * 0.5 + 113);
    EXPECT_EQ(table()->rectForRowAtIndexPath({0, 1}).height(), 105);
    InformationBannerTableViewCell* banner = bannerRow(table());
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->dataArray(), screen->bannerArray());
    EXPECT_EQ(banner->swipeView()->numberOfItems(), 3);
    EXPECT_EQ(banner->pageView()->numberOfPages(), 3);
    EXPECT_EQ(banner->adDetailLabel()->text(), "头条101");
    EXPECT_EQ(AutoScroller::shareAutoScroller()->swipeView(), banner->swipeView());

    auto* row =
        qobject_cast<InformationDetailTableViewCell*>(table()->cellForRowAtIndexPath({0, 2}));
    ASSERT_NE(row, nullptr);
    // Row 2 shows the second item, so item i sits at row i; its createTime is shown exactly as it
    // came.
    EXPECT_EQ(row->titleLabel()->text(), "新闻2");
    EXPECT_EQ(row->timeLabel()->text(), "2016-08-2");
    EXPECT_FALSE(NoDataSouce::nothingView(table())->isVisible());

    // The banner pages by itself and its title follows.
    advance(4.0);
    // After 4.9 seconds on the fake clock the carousel has paged once, and the page control and
    // the title below it follow to item 1.
    advance(0.9);
    EXPECT_EQ(banner->swipeView()->currentItemIndex(), 1);
    EXPECT_EQ(banner->pageView()->currentPage(), 1);
    EXPECT_EQ(banner->adDetailLabel()->text(), "头条102");
}

// A drag up or down that starts on the banner or its activity button moves the list (down from
// the top asks for the list again); a tap on each opens what it opens.
TEST_F(InformationTest, ADragOnTheBannerMovesTheListAndATapOpens) {
    setBanners(items(3, 101, QStringLiteral("头条")));
    setPage(1, items(10));
    open(3);
    InformationBannerTableViewCell* banner = bannerRow(table());
    ASSERT_NE(banner, nullptr);
    support::Finger finger(window.get());
    for (QWidget* on : {static_cast<QWidget*>(banner->swipeView()),
                        static_cast<QWidget*>(banner->activityButton())}) {
        // The class name labels each failure so the two widgets can be told apart.
        const std::string name = on->metaObject()->className();
        // Each round starts from the top, so the downward drag becomes a pull to refresh.
        table()->setContentOffset(QPointF(0, 0));
        advance(1);
        const QPoint from = support::centreInWindow(on);
        const size_t asked = peer->requestsTo(kListPath).size();
        finger.drag(from, from + QPoint(0, 200));
        // settle(0, asked + 1) waits only for one more list request; a banner count of 0 is always
        // met.
        settle(0, asked + 1);
        EXPECT_EQ(peer->requestsTo(kListPath).size(), asked + 1) << name;
        finger.drag(from, from + QPoint(0, -200));
        advance(1);
        // The upward drag must scroll the table past 100 points, without paging the carousel off
        // item 0 or opening a page.
        EXPECT_GT(table()->contentOffset().y(), 100) << name;
        EXPECT_EQ(navigation->topViewController(), screen) << name;
        EXPECT_EQ(banner->swipeView()->currentItemIndex(), 0) << name;
    }

    table()->setContentOffset(QPointF(0, 0));
    advance(1);
    // Taps on the same two widgets do open pages: the carousel opens a detail page, the activity
    // button a plain HTML page.
    finger.tap(support::centreInWindow(banner->swipeView()));
    advance(1);
    EXPECT_TRUE(qobject_cast<InformationDetailViewController*>(navigation->topViewController()));
    navigation->popViewControllerAnimated(false);
    advance(1);
    finger.tap(support::centreInWindow(banner->activityButton()));
    advance(1);
    EXPECT_TRUE(qobject_cast<BaseHtmlViewController*>(navigation->topViewController()));
}

TEST_F(InformationTest, ABannerListShorterThanTheItemInViewShowsItsFirstTitle) {
    setBanners(items(3, 101, QStringLiteral("头条")));
    open(3);
    InformationBannerTableViewCell* banner = bannerRow(table());
    // Scrolling to item 2 with no animation leaves the carousel past the end of the one-banner
    // list loaded next.
    banner->swipeView()->scrollToItemAtIndex(2, 0);
    ASSERT_EQ(banner->swipeView()->currentItemIndex(), 2);

    setBanners(items(1, 201, QStringLiteral("独家")));
    pullDown();
    // The pull-down adds one banner request and one list request to the totals already seen; page
    // 1 has no reply set, so the list answers empty.
    settle(3, 2);
    waitBanners(1);
    banner = bannerRow(table());
    // The title falls back to the first banner even though the carousel stood on item 2.
    EXPECT_EQ(banner->adDetailLabel()->text(), "独家201");
    EXPECT_EQ(banner->pageView()->numberOfPages(), 1);
    EXPECT_EQ(banner->swipeView()->numberOfItems(), 1);
    // One banner: nothing pages by itself and nothing reads past the end.
    advance(10);
    EXPECT_EQ(banner->swipeView()->currentItemIndex(), 0);
}

TEST_F(InformationTest, WithoutBannersTheBannerRowKeepsItsHeight) {
    setPage(1, items(1));
    open();
    ASSERT_EQ(rows(), 2);
    // Without banners, row 0 keeps the width × 0.5 + 113 height and holds an empty carousel; the
    // two rows are the banner row and the one item.
    EXPECT_EQ(table()->rectForRowAtIndexPath({0, 0}).height(), window->width() * 0.5 + 113);
    EXPECT_EQ(bannerRow(table())->swipeView()->numberOfItems(), 0);
}

TEST_F(InformationTest, PagingAdvancesOnlyAfterAFullPageAndAPullDownStartsOver) {
    setPage(1, items(20));
    open();
    // A 20-item page 1 makes page 2 the next to ask for, and the 21 rows are the banner row plus
    // 20 items.
    EXPECT_EQ(screen->page(), 2);
    ASSERT_EQ(rows(), 21);

    // Page 2 has no reply set yet, so it answers with an empty list: the next page stays 2 and the
    // rows stay 21.
    pullUp();
    settle(2, 2);
    EXPECT_EQ(peer->requestsTo(kListPath).back().form.value("pageNo"), "2");
    EXPECT_EQ(screen->page(), 2);
    EXPECT_EQ(rows(), 21);
    EXPECT_FALSE(footer()->isRefreshing());

    setPage(2, items(5, 21));
    pullUp();
    // The banner count stays at 2 because a pull-up asks only for the list.
    settle(2, 3);
    EXPECT_EQ(peer->requestsTo(kListPath).back().form.value("pageNo"), "2");
    // The five items numbered 21 to 25 are appended, giving 26 rows, and the next page becomes 3.
    EXPECT_EQ(screen->page(), 3);
    EXPECT_EQ(rows(), 26);
    EXPECT_EQ(listTitles().last(), "新闻25");

    setPage(1, items(2, 1, QStringLiteral("新的")));
    pullDown();
    // A pull-down asks for the banner once more (3 in all) and for page 1. It replaces the list
    // with the two new items and resets the next page to 2.
    settle(3, 4);
    EXPECT_EQ(peer->requestsTo(kListPath).back().form.value("pageNo"), "1");
    EXPECT_EQ(listTitles(), (QStringList{"新的1", "新的2"}));
    EXPECT_EQ(screen->page(), 2);
    EXPECT_FALSE(header()->isRefreshing());
}

TEST_F(InformationTest, AnEarlierPageArrivingAfterAReloadIsDropped) {
    setPage(1, items(20));
    open();
    HeldAnswer page2;
    // Page 2 is held so its answer can be released only after the reload has finished.
    holdPage(2, page2, items(20, 21));
    pullUp();
    ASSERT_TRUE(support::waitFor([&] { return peer->requestsTo(kListPath).size() == 2; }));

    setPage(1, items(3, 1, QStringLiteral("新的")));
    pullDown();
    const QStringList reloaded{"新的1", "新的2", "新的3"};
    ASSERT_TRUE(support::waitFor([&] { return listTitles() == reloaded; }));
    page2.release();
    idle(); // the earlier page 2 arrives after the reload
    // The late page 2 is dropped: the list, the next page and both indicators stay as the reload
    // left them.
    EXPECT_EQ(listTitles(), reloaded);
    EXPECT_EQ(screen->page(), 2);
    EXPECT_FALSE(header()->isRefreshing());
    EXPECT_FALSE(footer()->isRefreshing());
}

TEST_F(InformationTest, NoBannersAndNoItemsShowThePlaceholderWithoutRefreshButton) {
    open();
    NothingView* nothing = NoDataSouce::nothingView(table());
    ASSERT_NE(nothing, nullptr);
    EXPECT_TRUE(nothing->isVisible());
    EXPECT_EQ(nothing->alertLabel()->text(), "暂时没有数据");
    EXPECT_EQ(nothing->errorImageName(), "pic_2");
    EXPECT_FALSE(nothing->refresh_btn()->isVisible());
}

TEST_F(InformationTest, AnEmptyTabShowsOnlyThePlaceholder) {
    open();
    NothingView* nothing = NoDataSouce::nothingView(table());
    ASSERT_TRUE(nothing && nothing->isVisible());
    advance(3); // the request layer's message goes
    // Around its picture and text the placeholder is its plain background: neither the banner
    // row's button nor the pull-up bar shows through.
    const QImage shot = support::grabShown(nothing);
    // Visible children are painted over with the background colour, so what remains must be
    // background everywhere, within a tolerance of 2.
    QImage rest = shot;
    for (QWidget* part : nothing->findChildren<QWidget*>())
        if (part->isVisible())
            for (int y = part->y(); y <= part->geometry().bottom(); ++y)
                for (int x = part->x(); x <= part->geometry().right(); ++x)
                    if (rest.rect().contains(x, y))
                        rest.setPixelColor(x, y, ui::screenBackgroundColor());
    // Every pixel must match, so the count must equal the image's area.
    EXPECT_EQ(support::countColor(rest, ui::screenBackgroundColor(), 2),
              rest.width() * rest.height());
}

TEST_F(InformationTest, BannersWithoutItemsShowTheNoteBelowTheBanner) {
    setBanners(items(2, 101));
    open(2);
    // With banners present, the banner row stays and a note below it takes the place of the full
    // placeholder.
    EXPECT_FALSE(NoDataSouce::nothingView(table())->isVisible());
    QWidget* note = NoDataSouce::searchResultNote(table());
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(bannerRow(table())->isVisible());
}

TEST_F(InformationTest, AFailedOrRefusedPageKeepsTheListAndEndsTheIndicators) {
    setBanners(items(1, 101));
    setPage(1, items(20));
    open(1);

    struct Case {
        const char* name;
        support::ApiPeer::Reply reply;
    };
    support::ApiPeer::Reply serverError;
    serverError.status = 500;
    support::ApiPeer::Reply dropped;
    dropped.dropConnection = true;
    support::ApiPeer::Reply refused;
    // A well-formed body whose code is 7 instead of 0 is refused, so its three items must not be
    // added.
    refused.body = envelope(QJsonObject{{"data", items(3, 50)}}, QStringLiteral("7"));
    // Counts list requests so far: one from open(), and each case adds one more.
    size_t lists = 1;
    for (const Case& c :
         {Case{"500", serverError}, Case{"dropped", dropped}, Case{"code 7", refused}}) {
        SCOPED_TRACE(c.name);
        // Each reply in turn serves page 2. Each must leave 21 rows, the next page at 2 and the
        // footer stopped, with no empty placeholder.
        setPageReply(2, c.reply);
        pullUp();
        settle(2, ++lists);
        idle();
        EXPECT_EQ(rows(), 21);
        EXPECT_EQ(screen->page(), 2);
        EXPECT_FALSE(footer()->isRefreshing());
        EXPECT_FALSE(NoDataSouce::nothingView(table())->isVisible());
        advance(3); // the request layer's message goes
    }
}

TEST_F(InformationTest, AFailedBannerKeepsTheBannerAndEndsTheIndicators) {
    setBanners(items(2, 101, QStringLiteral("头条")));
    setPage(1, items(1));
    open(2);
    support::ApiPeer::Reply failed;
    failed.status = 500;
    // Replacing the banner handler makes every later banner request fail with status 500, and page
    // 1 of the list fails the same way.
    peer->on(kBannerPath, [failed](const support::ApiPeer::Request&) { return failed; });
    setPageReply(1, failed);
    pullDown();
    settle(3, 2);
    idle();
    // The failed pull-down keeps the two earlier banners and the single item rather than clearing
    // them.
    EXPECT_EQ(screen->bannerArray()->size(), 2);
    EXPECT_EQ(listTitles(), QStringList{"新闻1"});
    EXPECT_FALSE(header()->isRefreshing());
}

TEST_F(InformationTest, TappingARowOpensItsPageUnderTheNewsTitle) {
    setPage(1, items(2));
    open();
    // Row 2 is the second item, whose address is the peer's news/2 page.
    support::tap(table()->cellForRowAtIndexPath({0, 2}));
    advance(0.4);
    auto* page = qobject_cast<InformationDetailViewController*>(navigation->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->htmlUrl(), peer->url("news/2"));
    EXPECT_EQ(page->dataModel(), screen->dataSouceArray()->at(1));
    EXPECT_EQ(page->naviBar()->title_label->text(), "资讯详情");
    EXPECT_TRUE(page->naviBar()->detail_btn->isVisible());
    EXPECT_EQ(page->naviBar()->delegate(), page);
    EXPECT_FALSE(page->imageView()->isVisible());
    EXPECT_EQ(page->imageView()->parentWidget(), page->webView());
    EXPECT_EQ(page->imageView()->geometry(), QRect(50, 50, 100, 100));
}

TEST_F(InformationTest, TappingABannerOpensItsPage) {
    setBanners(items(2, 101, QStringLiteral("头条")));
    open(2);
    InformationBannerTableViewCell* banner = bannerRow(table());
    // Carousel item 0 is the banner numbered 101, so its page is news/101.
    support::tap(banner->swipeView()->itemViewAtIndex(0));
    advance(0.4);
    auto* page = qobject_cast<InformationDetailViewController*>(navigation->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->htmlUrl(), peer->url("news/101"));
}

TEST_F(InformationTest, OnlyWebAddressesAreOpened) {
    QJsonArray list;
    for (const char* address :
         {"tel://4008001234", "javascript:alert(1)", "file:///etc/passwd", "", "news/1"})
        list.append(QJsonObject{{"title", "x"}, {"detailUrl", address}});
    setPage(1, list);
    open();
    // Rows 1 to 5 hold the five addresses in order: tel, javascript, file, empty and relative.
    // Tapping any of them must leave the tab on top.
    for (int row = 1; row <= list.size(); ++row) {
        SCOPED_TRACE(row);
        // Each row is scrolled to the middle first so the tapped cell is in view.
        table()->scrollToRowAtIndexPath({0, row}, kit::TableView::ScrollPosition::Middle, false);
        advance(0.1);
        support::tap(table()->cellForRowAtIndexPath({0, row}));
        advance(0.4);
        EXPECT_EQ(navigation->topViewController(), screen);
    }
    // A full https address with a path and query, and an upper-case HTTP scheme, both count as web
    // addresses.
    EXPECT_TRUE(InformationDetailViewController::isWebAddress("https://example.com/a?b=1"));
    EXPECT_TRUE(InformationDetailViewController::isWebAddress("HTTP://example.com"));
}

TEST_F(InformationTest, TheActivityButtonOpensTheActivityPage) {
    open();
    support::tap(bannerRow(table())->activityButton());
    advance(0.4);
    auto* page = qobject_cast<BaseHtmlViewController*>(navigation->topViewController());
    ASSERT_NE(page, nullptr);
    // The activity page is a plain HTML page, not a news detail page, and it points at
    // user/activity/list under the API base.
    EXPECT_EQ(qobject_cast<InformationDetailViewController*>(page), nullptr);
    EXPECT_EQ(page->htmlUrl(), peer->apiBase() + "user/activity/list");
    EXPECT_EQ(page->naviBar()->title_label->text(), "活动详情");
}

TEST_F(InformationTest, ComingBackRedrawsWithoutAsking) {
    setPage(1, items(2));
    open();
    support::tap(table()->cellForRowAtIndexPath({0, 1}));
    advance(0.4);
    navigation->popViewControllerAnimated(false);
    advance(0.4);
    idle();
    // Coming back sends no new request: the counts stay at one list request and two banner
    // requests, and the three rows remain.
    EXPECT_EQ(peer->requestsTo(kListPath).size(), 1u);
    EXPECT_EQ(peer->requestsTo(kBannerPath).size(), 2u);
    EXPECT_EQ(rows(), 3);
}

class InformationScreenTest : public InformationTest, public ::testing::WithParamInterface<QSize> {
protected:
    // Each instance takes its screen size from the parameter, so SetUp builds the window at that
    // size.
    QSize windowSize() const override { return GetParam(); }
};

// The list reloads when it appears again; the row that was tapped no longer looks chosen then.
TEST_P(InformationScreenTest, ARowTappedLooksAsBeforeAfterComingBackFromItsPage) {
    setPage(1, items(3));
    open();
    // The row lies whole in view on either screen.
    QWidget* row = table()->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(row);
    // The row's bottom edge, mapped into the window, must not pass the window's bottom, so the
    // grab covers the whole row.
    EXPECT_LE(row->mapTo(window.get(), QPoint(0, row->height())).y(), window->height());
    const QImage before = support::grabShown(row);
    support::tap(table()->cellForRowAtIndexPath({0, 1}));
    advance(0.4);
    ASSERT_NE(navigation->topViewController(), screen);
    // The page is left through its bar's back button rather than by popping the navigation stack
    // directly.
    support::tap(support::findByName(navigation->topViewController(), "back_btn"));
    advance(1);
    ASSERT_EQ(navigation->topViewController(), screen);
    const QImage after = support::grabShown(table()->cellForRowAtIndexPath({0, 1}));
    ASSERT_EQ(after.size(), before.size());
    // Two points are compared: one near the top-left corner and one 30 pixels in from the right at
    // mid-height, each within a tolerance of 2.
    for (const QPoint point : {QPoint(4, 4), QPoint(after.width() - 30, after.height() / 2)}) {
        SCOPED_TRACE(point.x());
        EXPECT_TRUE(
            support::sameColor(support::colorAt(after, point), support::colorAt(before, point), 2))
            << support::colorAt(after, point).name().toStdString() << " was "
            << support::colorAt(before, point).name().toStdString();
    }
}

// Runs the test once for each screen in support::phoneScreens(), named by support::ScreenName().
INSTANTIATE_TEST_SUITE_P(EverySize, InformationScreenTest, support::phoneScreens(),
                         support::ScreenName());

} // namespace
