/*
 * Tests the merchant comment rows, the short comment preview and the full comment list screen. Row
 * tests build cells directly and feed them models made from JSON objects, then check the shown
 * name, time, wrapping and height. The list tests use DetailFixture: a scripted API peer answers
 * the comment path page by page, and the screen is pushed onto the navigation stack. Each step
 * waits for a given count of requests, then checks the rows, the page counter, the refresh
 * controls and the placeholder view.
 */
#include "DetailFixture.h"
#include "support/CellTable.h"
#include "support/Pixels.h"
#include "support/TextPixels.h"
#include "ui/Colors.h"

#include "discovery/merchant/BussessAllCommentViewController.h"
#include "discovery/merchant/BussessCommentTableViewCell.h"
#include "discovery/merchant/BussesscommentDetailTableViewCell.h"
#include "kit/lists/PullRefreshControl.h"
#include "ui/NoDataSouce.h"
#include "ui/NothingView.h"
#include "ui/TextHelpers.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>

#include <QFontMetrics>

#include <limits>

namespace {

TEST(CommentRowTest, NamesAndTimesAsTheyCame) {
    struct Case {
        QJsonObject dic;
        QString name;
        QString time;
    };
    // Only a non-empty nickname is shown as given. An empty one shows a fixed fallback name, and a
    // null or missing field shows "0" for both name and time.
    const Case cases[] = {
        {{{"userNickName", "小王"}, {"createTime", "2016-08-01"}}, "小王", "2016-08-01"},
        {{{"userNickName", ""}, {"createTime", "t"}}, "科维兰用户", "t"},
        {{{"userNickName", QJsonValue::Null}, {"createTime", QJsonValue::Null}}, "0", "0"},
        {{}, "0", "0"},
    };
    // One cell is reused for all cases, so each model must overwrite whatever the previous one
    // set.
    std::unique_ptr<BussesscommentDetailTableViewCell> cell(
        BussesscommentDetailTableViewCell::newCell());
    for (const Case& c : cases) {
        cell->setDataModel(BussessComment::modelWithDic(c.dic));
        EXPECT_EQ(cell->user_name->text(), c.name);
        EXPECT_EQ(cell->time_label->text(), c.time);
    }
    // A null model clears the name.
    cell->setDataModel(nullptr);
    EXPECT_EQ(cell->user_name->text(), "");
}

TEST(CommentRowTest, TheWholeTimeShowsOnEveryPhoneWidth) {
    const QString time = "2016-08-09 12:34:56";
    std::unique_ptr<BussesscommentDetailTableViewCell> cell(
        BussesscommentDetailTableViewCell::newCell());
    cell->setDataModel(BussessComment::modelWithDic(
        {{"userNickName", "一个名字很长很长很长很长很长很长的用户"}, {"createTime", time}}));
    cell->show(); // a hidden row hears of its new size only when shown
    for (const int screen : {320, 375, 414}) {
        // The preview's panel is inset from the screen's edges; the list's rows are wider.
        for (const int width : {screen - 20, screen}) {
            cell->resize(width, 70);
            const QRect label = cell->time_label->geometry();
            EXPECT_EQ(cell->time_label->text(), time) << width;
            // The label must be at least as wide as the full time in its own font, must lie inside
            // the row and must start to the right of the name.
            EXPECT_GE(label.width(), QFontMetrics(cell->time_label->font()).horizontalAdvance(time))
                << width;
            EXPECT_GE(label.left(), 0);
            EXPECT_LE(label.right(), width);
            EXPECT_LT(cell->user_name->geometry().right(), label.left()) << width;
        }
    }
    // Only a row narrower than the time itself shortens it, at its end.
    cell->resize(120, 70);
    const QString cut = cell->time_label->text();
    EXPECT_TRUE(cut.startsWith("20") && cut.endsWith(QChar(0x2026))) << cut.toStdString();
    // The shortened text still begins like the time, ends in an ellipsis and fits the label.
    EXPECT_LE(QFontMetrics(cell->time_label->font()).horizontalAdvance(cut),
              cell->time_label->width());
    cell->resize(375, 70);
    EXPECT_EQ(cell->time_label->text(), time);
}

// However the text runs (no spaces, two scripts, emoji, 1 to 10 lines), a row of all comments
// is as high as the text and shows every line of it.
TEST(CommentRowTest, ShowsEveryLineOfItsText) {
    QFont font;
    font.setPixelSize(BussesscommentDetailTableViewCell::kTextSize);
    for (const int width : {320, 375}) {
        // The text width is the row width less a side margin on each side, and the texts to
        // measure are built for that width in the row's font.
        const qreal textWidth = width - 2 * BussesscommentDetailTableViewCell::kSideMargin;
        for (const QString& text : support::textsToMeasure(textWidth, font)) {
            SCOPED_TRACE(QStringLiteral("%1 wide: %2").arg(width).arg(text).toStdString());
            support::CellTable table(QSize(width, 667));
            table.table()->setSeparatorStyle(kit::TableView::SeparatorStyle::None); // as the list
            auto* cell = BussesscommentDetailTableViewCell::newCell();
            cell->setDataModel(BussessComment::modelWithDic({{"content", text}}));
            // The row gets the height the list screen computes for that text and width, so the
            // check covers rowHeightForContent as well as the label's layout.
            table.addRow(cell, BussessAllCommentViewController::rowHeightForContent(text, width));
            EXPECT_TRUE(support::showsWholeText(cell->detail_label));
        }
    }
}

TEST(CommentRowTest, PreviewCutsLongTextAfterTwoLines) {
    std::unique_ptr<BussesscommentDetailTableViewCell> cell(
        BussesscommentDetailTableViewCell::newCell());
    cell->setDataModel(BussessComment::modelWithDic({{"content", QString(400, u'好')}}));
    cell->resize(355, 300);
    // With two lines, the 400 characters must be cut with an ellipsis at the end of the second.
    // Zero then lifts the limit.
    cell->setNumberOfLines(2);
    QStringList lines = cell->detail_label->shownLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.last().endsWith(u'…'));
    cell->setNumberOfLines(0);
    EXPECT_GT(cell->detail_label->shownLines().size(), 2);
}

TEST(CommentPreviewTest, WorksWithoutMerchantOrListAndFollowsTheSameList) {
    std::unique_ptr<BussessCommentTableViewCell> cell(BussessCommentTableViewCell::newCell());
    cell->resize(375, 100);
    cell->show();
    cell->checkmoreComment(); // nothing to open yet
    EXPECT_EQ(cell->tableView->numberOfRowsInSection(0), 0);
    // commentArray() hands back a list object even before one is set. Appending to it and setting
    // it back makes the table show the new row.
    auto list = cell->commentArray();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isEmpty());
    list->append(BussessComment::modelWithDic(QJsonObject{{"content", "一"}}));
    cell->setCommentArray(list);
    EXPECT_EQ(cell->tableView->numberOfRowsInSection(0), 1);
    // Three comments give 310 and none give 100, so three rows add 210 between them.
    EXPECT_EQ(BussessCommentTableViewCell::heightForCommentCount(3), 310);
    EXPECT_EQ(BussessCommentTableViewCell::heightForCommentCount(0), 100);
}

class AllCommentsTest : public DetailFixture {
protected:
    void setUpScreen() {
        // The merchant code set here is sent as mchCode on every request.
        screen = new BussessAllCommentViewController();
        screen->setCode(QStringLiteral("M100"));
        push(screen);
    }
    // Answers pages from a script: page n gets the n-th list.
    void servePages(std::vector<QJsonArray> pages) {
        peer->on(QStringLiteral("mch/comment"), [pages](const support::ApiPeer::Request& r) {
            const int page = r.form.value("pageNo").toInt();
            // A page outside the script gets an empty list, and so does any page when the script
            // is empty.
            QJsonArray list =
                page >= 1 && page <= int(pages.size()) ? pages[page - 1] : QJsonArray();
            support::ApiPeer::Reply reply;
            // The envelope carries code "0" with the list under data.data.
            reply.body =
                QJsonDocument(QJsonObject{{"code", "0"}, {"data", QJsonObject{{"data", list}}}})
                    .toJson();
            return reply;
        });
    }
    // Starts the footer's refresh directly, as a pull up past the end would.
    void pullUp() { kit::PullRefreshControl::footer(screen->tableView())->beginRefreshing(); }
    void pullDown() { kit::PullRefreshControl::header(screen->tableView())->beginRefreshing(); }
    // The placeholder may not exist at all, so null counts as not shown.
    bool placeholderShown() {
        NothingView* view = NoDataSouce::nothingView(screen->tableView());
        return view && view->isVisible();
    }
    // The comment ids of the screen's list, in order.
    QStringList contents() const {
        QStringList out;
        for (const auto& c : screen->dataSouceArray())
            out << c->commentId;
        return out;
    }

    BussessAllCommentViewController* screen = nullptr;
};

TEST_F(AllCommentsTest, TheListHasRoundedCorners) {
    servePages({comments(1, 3)});
    setUpScreen();
    ASSERT_TRUE(waitForRequests("mch/comment", 1));
    const QImage shot = support::grabShown(screen->tableView());
    const QColor behind = ui::screenBackgroundColor();
    // Each corner pixel must show the screen background behind the list, while a point 8 in from
    // the corner shows the list's white.
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(shot.width() - 1, 0), QPoint(0, shot.height() - 1),
          QPoint(shot.width() - 1, shot.height() - 1)})
        EXPECT_TRUE(support::sameColor(support::colorAt(shot, corner), behind, 1))
            << corner.x() << "," << corner.y();
    EXPECT_TRUE(support::sameColor(support::colorAt(shot, QPoint(8, 8)), Qt::white, 1));
}

TEST_F(AllCommentsTest, LoadsPageOneAtOnceWithNumbers) {
    servePages({comments(1, 3)});
    setUpScreen();
    ASSERT_TRUE(waitForRequests("mch/comment", 1));
    // The first request is a GET with the merchant code, page 1 and a page size of 10.
    const auto request = peer->requestsTo("mch/comment").front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.form.value("mchCode"), "M100");
    EXPECT_EQ(request.form.value("pageNo"), "1");
    EXPECT_EQ(request.form.value("pageSize"), "10");
    EXPECT_TRUE(shown().contains("所有评论"));
    EXPECT_EQ(contents(), (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(shown().contains("用户2"));
    EXPECT_FALSE(placeholderShown());
    EXPECT_FALSE(kit::PullRefreshControl::header(screen->tableView())->isRefreshing());
    EXPECT_EQ(screen->page(), 2); // a short page still advances
}

TEST_F(AllCommentsTest, EmptyPageDoesNotAdvanceAndPullDownReplacesTheList) {
    servePages({comments(1, 10), comments(11, 10)});
    setUpScreen();
    ASSERT_TRUE(waitForRequests("mch/comment", 1));
    // Two full pages of 10 load as pages 1 and 2, which leaves the counter at 3.
    pullUp();
    ASSERT_TRUE(waitForRequests("mch/comment", 2));
    EXPECT_EQ(screen->dataSouceArray().size(), 20);
    EXPECT_EQ(screen->page(), 3);
    // Page 3 is empty, so the counter stays at 3 and the footer stops refreshing. The next pull up
    // asks for page 3 again.
    pullUp();
    ASSERT_TRUE(waitForRequests("mch/comment", 3));
    EXPECT_EQ(screen->page(), 3);
    EXPECT_FALSE(kit::PullRefreshControl::footer(screen->tableView())->isRefreshing());
    pullUp();
    ASSERT_TRUE(waitForRequests("mch/comment", 4));
    EXPECT_EQ(peer->requestsTo("mch/comment").back().form.value("pageNo"), "3");

    // A pull down asks for page 1 and replaces the 20 rows with its 10, setting the counter to 2.
    pullDown();
    ASSERT_TRUE(waitForRequests("mch/comment", 5));
    EXPECT_EQ(peer->requestsTo("mch/comment").back().form.value("pageNo"), "1");
    EXPECT_EQ(screen->dataSouceArray().size(), 10);
    EXPECT_EQ(contents().first(), "1");
    EXPECT_EQ(screen->page(), 2);
}

TEST_F(AllCommentsTest, EmptyFirstPageShowsThePlaceholder) {
    // An empty script answers page 1 with nothing, so the placeholder shows and the counter stays
    // at 1.
    servePages({});
    setUpScreen();
    ASSERT_TRUE(waitForRequests("mch/comment", 1));
    EXPECT_TRUE(placeholderShown());
    EXPECT_TRUE(shown().contains("暂无历史记录"));
    EXPECT_EQ(screen->page(), 1);
}

TEST_F(AllCommentsTest, UnsuccessfulAnswerKeepsTheList) {
    servePages({comments(1, 4)});
    setUpScreen();
    ASSERT_TRUE(waitForRequests("mch/comment", 1));
    // The next answer carries code "1", so the rows stay as they were and the header's refresh
    // still ends.
    replyComments(comments(50, 2), QStringLiteral("1"));
    pullDown();
    ASSERT_TRUE(waitForRequests("mch/comment", 2));
    EXPECT_EQ(contents(), (QStringList{"1", "2", "3", "4"}));
    EXPECT_FALSE(kit::PullRefreshControl::header(screen->tableView())->isRefreshing());
}

TEST_F(AllCommentsTest, FailureOffersRefreshAndKeepsRows) {
    servePages({comments(1, 4)});
    setUpScreen();
    ASSERT_TRUE(waitForRequests("mch/comment", 1));
    // Replaces the handler with one that drops the connection, so the request fails rather than
    // returning an answer.
    peer->on(QStringLiteral("mch/comment"), [](const support::ApiPeer::Request&) {
        support::ApiPeer::Reply reply;
        reply.dropConnection = true;
        return reply;
    });
    pullUp();
    ASSERT_TRUE(waitForRequests("mch/comment", 2));
    // Waits for the placeholder to appear, then flushes the clock so its message is in place.
    support::waitFor([&] { return placeholderShown(); });
    clock->flush();
    EXPECT_TRUE(shown().contains("网络连接不好"));
    EXPECT_EQ(screen->dataSouceArray().size(), 4);
    EXPECT_FALSE(kit::PullRefreshControl::footer(screen->tableView())->isRefreshing());

    // A new script serves page 1 with two comments. The placeholder's refresh button reloads from
    // page 1 and replaces the four rows.
    servePages({comments(1, 2)});
    NothingView* placeholder = NoDataSouce::nothingView(screen->tableView());
    ASSERT_TRUE(placeholder->refresh_btn()->isVisible());
    support::tap(placeholder->refresh_btn());
    ASSERT_TRUE(waitForRequests("mch/comment", 3));
    EXPECT_EQ(peer->requestsTo("mch/comment").back().form.value("pageNo"), "1");
    EXPECT_EQ(contents(), (QStringList{"1", "2"}));
}

TEST_F(AllCommentsTest, RowGrowsWithItsText) {
    QFont font;
    font.setPixelSize(13);
    const QString longText(300, u'评');
    // For a 375-point row and 13-pixel text, the text gets 335 points of width, and the row adds
    // 48 to the measured text height.
    const qreal expected =
        ui::boundingRectWithSize(longText, QSizeF(335, std::numeric_limits<qreal>::max()), font)
            .height() +
        48;
    EXPECT_DOUBLE_EQ(BussessAllCommentViewController::rowHeightForContent(longText, 375), expected);
    // A 300-character text must make the row more than 40 points taller than a one-character text
    // does.
    EXPECT_GT(expected, BussessAllCommentViewController::rowHeightForContent("短", 375) + 40);
}

} // namespace
