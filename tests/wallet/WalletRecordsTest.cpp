/*
 * Tests the records screen MyWalletDetailViewController against a fake API peer. It covers which
 * path and bar title each selectType uses, how record pages are requested and appended, what shows
 * for empty and failed lists, and how cards are laid out in the grid. serve() installs a handler
 * that answers from the pages map by the request's pageNo, or with status 500 while failing is
 * set. A test therefore shapes the next reply by changing those two fields between requests.
 * open() sets selectType before pushing, and the screen starts its first request by itself.
 */
#include "WalletFixture.h"

#include "kit/lists/CollectionView.h"
#include "support/Pixels.h"
#include "ui/BaseHtmlViewController.h"
#include "ui/BaseNavigationBar.h"
#include "ui/Colors.h"
#include "ui/NoDataSouce.h"
#include "ui/NothingView.h"
#include "wallet/records/MyWallectCollectionViewCell.h"
#include "wallet/records/MyWalletDetailViewController.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>

namespace {

// Builds count records numbered first, first + 1, and so on. Record n has id n, a tranTime built
// from n and amount "n.5", so cashbacks(1, 10) gives amounts 1.5 to 10.5.
QJsonArray cashbacks(int first, int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"id", first + i},
                                {"tranTime", QStringLiteral("2016-08-%1").arg(first + i)},
                                {"amount", QStringLiteral("%1.5").arg(first + i)}});
    return list;
}

class WalletRecordsTest : public WalletFixture {
protected:
    // Each page answers with the list the test set for its number; pages without one are empty.
    void serve(const QString& path) {
        peer->on(path, [this](const support::ApiPeer::Request& request) {
            support::ApiPeer::Reply reply;
            // A missing or non-numeric pageNo becomes 0. pages.value() gives an empty array for
            // any page number the test did not fill, which the screen receives as an empty page.
            const int pageNo = request.form.value(QStringLiteral("pageNo")).toInt();
            // While failing is set, every request gets status 500 with an empty object, whatever
            // page it asks for.
            if (failing) {
                reply.status = 500;
                reply.body = "{}";
                return reply;
            }
            // The success envelope has code "0", with the records nested under data.data.
            const QJsonObject envelope{{"code", "0"},
                                       {"message", ""},
                                       {"data", QJsonObject{{"data", pages.value(pageNo)}}}};
            reply.body = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
            return reply;
        });
    }
    MyWalletDetailViewController* open(int selectType) {
        auto* screen = new MyWalletDetailViewController;
        screen->setSelectType(selectType);
        return push(screen);
    }
    // Reads stauts_label of each item in section 0. A cell the view does not return yields the
    // marker text instead of being dereferenced as null.
    QStringList cardNames(MyWalletDetailViewController* screen) {
        QStringList out;
        const int count = screen->collectionView->numberOfItemsInSection(0);
        for (int i = 0; i < count; ++i) {
            auto* card = static_cast<MyWallectCollectionViewCell*>(
                screen->collectionView->cellForItemAtIndexPath({0, i}));
            out << (card ? card->stauts_label->text() : QStringLiteral("(out of view)"));
        }
        return out;
    }
    // Keyed by pageNo, and read at answer time, so edits between requests change what the next
    // request returns.
    QMap<int, QJsonArray> pages;
    bool failing = false;
};

} // namespace

TEST_F(WalletRecordsTest, EachKindAsksItsPathAndTitlesItsBar) {
    struct Case {
        int selectType;
        const char* path;
        const char* title;
        bool rulesButton;
    };
    const QList<Case> cases = {
        {1, "user/wallet/feedback/get", "账户返现", true},
        {2, "user/wallet/consumRecord/get", "账户消费", false},
        {3, "user/wallet/withdraw/get", "账户提现", false},
    };
    // All three kinds run in one test, so each screen is popped and the clock advanced before the
    // next kind opens. serve() adds a handler for each case's own path.
    for (const Case& c : cases) {
        serve(QLatin1String(c.path));
        MyWalletDetailViewController* screen = open(c.selectType);
        ASSERT_TRUE(waitForRequests(QLatin1String(c.path), 1)) << c.path;
        const support::ApiPeer::Request request = peer->requestsTo(QLatin1String(c.path)).at(0);
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.form.value("pageNo"), "1");
        EXPECT_EQ(request.form.value("pageSize"), "10");
        EXPECT_EQ(request.form.value("token"), "T0K3N");
        EXPECT_EQ(screen->naviBar()->title(), QString::fromUtf8(c.title));
        // Only the cashback kind shows the bar's detail button, and its title names the rules
        // page.
        EXPECT_EQ(!screen->naviBar()->hiddenDetailBtn(), c.rulesButton);
        if (c.rulesButton) {
            EXPECT_EQ(screen->naviBar()->detailTitle(), "返现规则");
        }
        navigation->popViewControllerAnimated(false);
        advance(0.5);
    }
}

TEST_F(WalletRecordsTest, AnUnknownKindHasNoTitleAndLoadsNothing) {
    // 7 is none of the three kinds 1 to 3 used above.
    MyWalletDetailViewController* screen = open(7);
    settle();
    EXPECT_EQ(screen->naviBar()->title(), "");
    // After settle() lets pending work run, no request has gone to any path.
    EXPECT_TRUE(peer->requests().empty());
}

TEST_F(WalletRecordsTest, PagesAppendUntilAnEmptyPageAndReappearingReloadsPageOne) {
    serve(QStringLiteral("user/wallet/feedback/get"));
    pages[1] = cashbacks(1, 10);
    pages[2] = cashbacks(11, 3);
    MyWalletDetailViewController* screen = open(1);
    ASSERT_TRUE(waitForRequests("user/wallet/feedback/get", 1));
    // Page one holds 10 records, and once it has loaded the screen's page counter already points
    // at 2.
    EXPECT_EQ(screen->collectionView->numberOfItemsInSection(0), 10);
    EXPECT_EQ(screen->page(), 2);
    auto* first = static_cast<MyWallectCollectionViewCell*>(
        screen->collectionView->cellForItemAtIndexPath({0, 0}));
    ASSERT_NE(first, nullptr);
    // Amounts show a plus sign and two decimals, so "1.5" becomes +1.50. The detail puts the time
    // and the cashback sentence on two lines.
    EXPECT_EQ(first->stauts_label->text(), "+1.50");
    EXPECT_EQ(first->detail_label->text(), "2016-08-1\n返现1.50元");

    // ruzazirRequestIsHeader(false) is the pull-up path: it asks for the current page and appends,
    // so 10 + 3 records make 13 and the counter moves to 3.
    screen->ruzazirRequestIsHeader(false);
    ASSERT_TRUE(waitForRequests("user/wallet/feedback/get", 2));
    EXPECT_EQ(peer->requestsTo("user/wallet/feedback/get").at(1).form.value("pageNo"), "2");
    EXPECT_EQ(screen->collectionView->numberOfItemsInSection(0), 13);
    EXPECT_EQ(screen->page(), 3);
    // The last page was empty: the next pull-up asks for the same page, and keeps the list.
    screen->ruzazirRequestIsHeader(false);
    ASSERT_TRUE(waitForRequests("user/wallet/feedback/get", 3));
    screen->ruzazirRequestIsHeader(false);
    ASSERT_TRUE(waitForRequests("user/wallet/feedback/get", 4));
    // The fourth request still asks for page 3, because the empty page 3 did not advance the
    // counter.
    EXPECT_EQ(peer->requestsTo("user/wallet/feedback/get").at(3).form.value("pageNo"), "3");
    EXPECT_EQ(screen->collectionView->numberOfItemsInSection(0), 13);

    // The rules page, and back: page 1 again, replacing the list.
    pages[1] = cashbacks(100, 2);
    support::tap(screen->naviBar()->detail_btn);
    advance(0.5);
    auto* rules = qobject_cast<BaseHtmlViewController*>(top());
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->htmlTitle(), "返现规则");
    EXPECT_TRUE(rules->htmlUrl().endsWith("html5/forapp/getMoney-roler.html"));
    navigation->popViewControllerAnimated(false);
    advance(0.5);
    // Coming back issues the fifth request by itself, for page 1, and its 2 records replace the 13
    // instead of adding to them.
    ASSERT_TRUE(waitForRequests("user/wallet/feedback/get", 5));
    EXPECT_EQ(peer->requestsTo("user/wallet/feedback/get").at(4).form.value("pageNo"), "1");
    EXPECT_EQ(screen->collectionView->numberOfItemsInSection(0), 2);
}

TEST_F(WalletRecordsTest, EmptyAndFailedListsShowTheirPlaceholders) {
    serve(QStringLiteral("user/wallet/withdraw/get"));
    MyWalletDetailViewController* screen = open(3);
    ASSERT_TRUE(waitForRequests("user/wallet/withdraw/get", 1));
    // NoDataSouce holds a NothingView for the collection view. It shows after the empty first
    // page, and the counter stays at 1 because nothing loaded.
    NothingView* nothing = NoDataSouce::nothingView(screen->collectionView);
    ASSERT_NE(nothing, nullptr);
    EXPECT_TRUE(nothing->isVisible());
    EXPECT_TRUE(shown().contains("暂无历史记录"));
    EXPECT_EQ(screen->page(), 1);

    // Records, then a failed pull-down: the records stay and the failure form shows.
    pages[1] = QJsonArray{QJsonObject{{"withdrawAmout", "100"}, {"state", "1"}}};
    // TixianRequestIsHeader(true) reloads from page 1 and replaces the list with the single
    // record.
    screen->TixianRequestIsHeader(true);
    ASSERT_TRUE(waitForRequests("user/wallet/withdraw/get", 2));
    EXPECT_EQ(screen->collectionView->numberOfItemsInSection(0), 1);
    failing = true;
    screen->TixianRequestIsHeader(true);
    ASSERT_TRUE(waitForRequests("user/wallet/withdraw/get", 3));
    // Toasts are closed first, so the failure text is looked for among what stays shown.
    closeToasts();
    EXPECT_EQ(screen->collectionView->numberOfItemsInSection(0), 1);
    EXPECT_TRUE(shown().contains("网络连接不好")) << shown().join(" | ").toStdString();
}

TEST_F(WalletRecordsTest, CardsStandInTwoColumnsOfTheGridsWidth) {
    serve(QStringLiteral("user/wallet/consumRecord/get"));
    // The amounts come as a number, a numeric string and a non-numeric string. The cards show
    // -25.00, -12.50 and -0.00, so text that does not parse becomes zero and keeps the minus sign.
    pages[1] = QJsonArray{
        QJsonObject{{"mchName", "甲"}, {"totalAmount", 25}},
        QJsonObject{{"mchName", "乙"}, {"totalAmount", "12.5"}},
        QJsonObject{{"mchName", "丙"}, {"totalAmount", "x"}},
    };
    MyWalletDetailViewController* screen = open(2);
    ASSERT_TRUE(waitForRequests("user/wallet/consumRecord/get", 1));
    EXPECT_EQ(cardNames(screen), (QStringList{"-25.00", "-12.50", "-0.00"}));
    // Expected card width is half the grid width less 2: a 375 wide grid gives 186.5, and the
    // height of 1.2 times that is 223.8.
    const qreal width = (screen->collectionView->width() - 2) / 2.0;
    const QRect left = screen->collectionView->cellForItemAtIndexPath({0, 0})->geometry();
    const QRect right = screen->collectionView->cellForItemAtIndexPath({0, 1})->geometry();
    const QRect below = screen->collectionView->cellForItemAtIndexPath({0, 2})->geometry();
    EXPECT_NEAR(left.width(), width, 1);
    EXPECT_NEAR(left.height(), width * 1.2, 1);
    // Items 0 and 1 share a row, and item 2 starts the next row at the left edge, one card height
    // lower.
    EXPECT_EQ(left.top(), right.top());
    EXPECT_GT(right.left(), left.right());
    EXPECT_EQ(below.left(), left.left());
    EXPECT_NEAR(below.top(), left.top() + width * 1.2, 1);
}

namespace {

// Where the grid's background shows along a line across the cards: the seams between them.
QList<int> seamsAlong(const QImage& grid, int y) {
    QList<int> seams;
    for (int x = 0; x < grid.width(); ++x)
        if (support::sameColor(grid.pixelColor(x, y), ui::screenBackgroundColor(), 3))
            seams << x;
    return seams;
}

} // namespace

TEST_F(WalletRecordsTest, AnEvenCountEndsOnARowOfCardsLikeTheOthers) {
    serve(QStringLiteral("user/wallet/feedback/get"));
    // asked keeps counting across both rounds, because the peer still holds the requests made by
    // the earlier screen.
    size_t asked = 0;
    for (int count : {2, 4}) {
        pages[1] = cashbacks(1, count);
        MyWalletDetailViewController* screen = open(1);
        ASSERT_TRUE(waitForRequests("user/wallet/feedback/get", ++asked));
        const QImage grid = support::grabShown(screen->collectionView);
        const QRect firstRow = screen->collectionView->cellForItemAtIndexPath({0, 0})->geometry();
        const QRect lastRow =
            screen->collectionView->cellForItemAtIndexPath({0, count - 1})->geometry();
        // Seams are sampled through the middle of the first row and later of the last row. For 2
        // and for 4 cards, both rows must give the same seam columns.
        const QList<int> seams = seamsAlong(grid, firstRow.center().y());
        // Two points apart, and the right card reaching the right edge.
        EXPECT_EQ(seams.size(), 2) << count;
        // The rightmost pixel on the last row must be card white, not background.
        EXPECT_TRUE(support::sameColor(grid.pixelColor(grid.width() - 1, lastRow.center().y()),
                                       Qt::white, 3))
            << count;
        EXPECT_EQ(seamsAlong(grid, lastRow.center().y()), seams) << count;
        navigation->popViewControllerAnimated(false);
        advance(0.5);
    }
}
