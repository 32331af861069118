/*
 * Drives the comment screens on the orders fixture: the waiting list, the own-comments list, the
 * writing screen and the comments menu page. A fake peer answers each request path with pages or
 * envelopes. waitForRequests, sent and last(path) read what the screens sent, including form
 * fields such as token, pageNo and pageSize. Screens go onto the fixture's navigation stack, and
 * top<T>() reads the screen on top after advance moves the clock through transitions. The record
 * helper builds one list row with fixed merchant fields that the cells are then checked against.
 */
#include "OrdersFixture.h"

#include "ui/BaseNavigationBar.h"

#include "kit/text/TextView.h"
#include "support/CellTable.h"
#include "support/HeldAnswer.h"
#include "support/TextPixels.h"
#include "ui/NoDataSouce.h"
#include "ui/NothingView.h"
#include "ui/RoundedBox.h"
#include "ui/TextHelpers.h"
#include "ui/WalletButton.h"
#include "wallet/comments/CommentViewController.h"
#include "wallet/comments/MyCommentView.h"
#include "wallet/comments/WaitCommentTableViewCell.h"
#include "wallet/comments/WaitCommentViewController.h"
#include "wallet/comments/YetCommentTableViewCell.h"
#include "wallet/comments/YetCommentViewController.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

// These are the paths the peer keys its answers by: the waiting list, the user's own comments, and
// the submission of a comment.
const QString kWaiting = QStringLiteral("user/comment/userWaitingComments/get");
const QString kOwn = QStringLiteral("user/comment/userComments/get");
const QString kAdd = QStringLiteral("user/comment/add");

// The content defaults to empty, so waiting rows carry no text. The own-comments test passes text
// to size its rows.
QJsonObject record(const QString& id, const QString& content = {}) {
    return {{"id", id},           {"mchName", "小面私房菜"}, {"consumeTime", "2016-08-20 13:00:00"},
            {"content", content}, {"mchCode", "CD001"},      {"userId", "10001"}};
}

class CommentsScreensTest : public OrdersFixture {
protected:
    // Builds the writing screen straight from a record, without going through the list, and pushes
    // it so the test can reach its fields.
    CommentViewController* openWriting(const QJsonObject& dic) {
        auto* screen = new CommentViewController;
        screen->setDatamodel(WaitCommentModel::modelWithDic(dic));
        return push(screen);
    }
};

TEST_F(CommentsScreensTest, ModelsReadTheRecordWithEmptyFallback) {
    // The id arrives as the number 12 and is read back as the string "12". A null pic and an
    // absent userId both become empty strings.
    const auto model = YetCommentModel::modelWithDic(
        {{"id", 12}, {"content", "好"}, {"pic", QJsonValue::Null}, {"mchName", "甲"}});
    EXPECT_EQ(model->commentId, "12");
    EXPECT_EQ(model->content, "好");
    EXPECT_EQ(model->pic, "");
    EXPECT_EQ(model->userId, "");
}

TEST_F(CommentsScreensTest, EmptyListsShowTheirOwnTexts) {
    // The waiting list asks for 10 rows per page and sends the fixture's token.
    replyPage(kWaiting, {});
    auto* waiting = push(new WaitCommentViewController);
    ASSERT_TRUE(waitForRequests(kWaiting, 1));
    EXPECT_EQ(last(kWaiting).form.value("pageSize"), "10");
    EXPECT_EQ(last(kWaiting).form.value("token"), "T0KEN");
    NothingView* placeholder = NoDataSouce::nothingView(waiting->tableView());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->alertLabel()->text(), "亲，暂无历史记录");
    // An empty answer keeps the refresh button hidden. It only appears after a failed request, as
    // shown below.
    EXPECT_FALSE(placeholder->refresh_btn()->isVisible());
    // A later page that brings nothing leaves the page number where it was.
    waiting->WaitCommentReqest(false);
    ASSERT_TRUE(waitForRequests(kWaiting, 2));
    EXPECT_EQ(last(kWaiting).form.value("pageNo"), "1");

    replyPage(kOwn, {});
    auto* own = push(new YetCommentViewController);
    ASSERT_TRUE(waitForRequests(kOwn, 1));
    placeholder = NoDataSouce::nothingView(own->tableView());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->alertLabel()->text(), "暂无历史记录");
    EXPECT_FALSE(placeholder->refresh_btn()->isVisible());
    // A 500 status counts as a network failure. The text changes and the button becomes visible
    // within the placeholder.
    peer->replyJson(kOwn, QJsonObject{}, 500);
    own->YetCommentReqest(true);
    ASSERT_TRUE(waitForRequests(kOwn, 2));
    EXPECT_EQ(placeholder->alertLabel()->text(), "网络连接不好");
    EXPECT_TRUE(placeholder->refresh_btn()->isVisibleTo(placeholder));
}

TEST_F(CommentsScreensTest, RowHeightsFollowTheScreenAndTheText) {
    replyPage(kWaiting, {record("W1")});
    auto* waiting = push(new WaitCommentViewController);
    ASSERT_TRUE(waitForRequests(kWaiting, 1));
    // Waiting rows scale with the window height: a window 667 high gives 667 × 68 / 567 ≈ 80.0
    // pixels.
    EXPECT_NEAR(waiting->tableView()->rectForRowAtIndexPath({0, 0}).height(),
                window->height() * 68.0 / 567.0, 0.01);

    // Sixty wide characters with no spaces wrap over several lines, so this row must be taller
    // than the one-character row after it.
    const QString text = QString(60, u'好');
    replyPage(kOwn, {record("U1", text), record("U2", "短")});
    auto* own = push(new YetCommentViewController);
    ASSERT_TRUE(waitForRequests(kOwn, 1));
    QFont font;
    font.setPixelSize(13);
    const qreal textHeight =
        ui::boundingRectWithSize(text, QSizeF(window->width() - 50, 1e6), font).height();
    const qreal rowHeight = own->tableView()->rectForRowAtIndexPath({0, 0}).height();
    EXPECT_NEAR(rowHeight, textHeight + 95, 1);
    EXPECT_GT(rowHeight, own->tableView()->rectForRowAtIndexPath({0, 1}).height());
    auto* cell =
        qobject_cast<YetCommentTableViewCell*>(own->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->comment_detail_label->text(), text);
    EXPECT_EQ(cell->commentPreson_label->text(), "小面私房菜");
}

// However the text runs (no spaces, two scripts, emoji, 1 to 10 lines), the row is as high as
// the text and shows every line of it.
TEST(OwnCommentRowTest, ShowsEveryLineOfItsText) {
    // Measuring with the cell's own font size and side room makes the height from cellHeight match
    // the label's wrapping width on both widths. Each text gets a fresh table.
    QFont font;
    font.setPixelSize(YetCommentTableViewCell::kTextPixelSize);
    for (const int width : {320, 375}) {
        const qreal textWidth = width - YetCommentTableViewCell::kTextSideRoom;
        for (const QString& text : support::textsToMeasure(textWidth, font)) {
            SCOPED_TRACE(QStringLiteral("%1 wide: %2").arg(width).arg(text).toStdString());
            support::CellTable table(QSize(width, 667));
            auto* cell = YetCommentTableViewCell::newCell();
            cell->setDataModel(YetCommentModel::modelWithDic({{"content", text}}));
            table.addRow(cell, YetCommentTableViewCell::cellHeight(text, width));
            EXPECT_TRUE(support::showsWholeText(cell->comment_detail_label));
        }
    }
}

TEST_F(CommentsScreensTest, TheCommentButtonOpensTheWritingScreenForItsRecord) {
    replyPage(kWaiting, {record("W1"), record("W2")});
    auto* waiting = push(new WaitCommentViewController);
    ASSERT_TRUE(waitForRequests(kWaiting, 1));
    auto* cell = qobject_cast<WaitCommentTableViewCell*>(
        waiting->tableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_NE(cell, nullptr);
    // A double tap opens the writing screen once.
    support::tap(cell->comment_btn);
    advance(0.05);
    support::tap(cell->comment_btn);
    advance(0.5);
    auto* writing = top<CommentViewController>();
    ASSERT_NE(writing, nullptr);
    EXPECT_EQ(navigation->viewControllers().size(), 3);
    // The second row was tapped, so the writing screen holds W2's record, not W1's.
    EXPECT_EQ(writing->datamodel()->commentId, "W2");
    EXPECT_EQ(writing->naviBar()->title(), "发表评论");
    EXPECT_EQ(writing->name_label->text(), "小面私房菜");
    EXPECT_EQ(writing->time_label->text(), "2016-08-20 13:00:00");
    // One back leads to the list again.
    support::tap(writing->naviBar()->back_btn);
    advance(0.5);
    EXPECT_EQ(top<WaitCommentViewController>(), waiting);
}

TEST_F(CommentsScreensTest, TypingStopsAt122AndDeletingAlwaysWorks) {
    auto* writing = openWriting(record("W1"));
    // With 121 characters the warning stays hidden. Of the next "bc", only the b fits under the
    // 122 limit.
    support::type(writing->textView, QString(121, u'a'));
    EXPECT_TRUE(writing->alerLabel->isHidden());
    support::type(writing->textView, "bc");
    EXPECT_EQ(writing->textView->toPlainText(), QString(121, u'a') + "b");
    QTest::keyClick(writing->textView, Qt::Key_Backspace);
    // Backspace still works at the limit, bringing the count back to 121.
    EXPECT_EQ(writing->textView->toPlainText().size(), 121);
    // Short of the limit a paste goes in whole.
    QApplication::clipboard()->setText(QString(10, u'x'));
    writing->textView->paste();
    // Flushing lets any deferred check on the text run before the length is read. A result of 131
    // shows nothing trimmed the paste afterwards.
    clock->flush();
    EXPECT_EQ(writing->textView->toPlainText().size(), 131);
    // Deleting still works above the typing limit: 131 becomes 130.
    QTest::keyClick(writing->textView, Qt::Key_Backspace);
    EXPECT_EQ(writing->textView->toPlainText().size(), 130);
}

TEST_F(CommentsScreensTest, SendingAnEmptyTextSendsNothing) {
    auto* writing = openWriting(record("W1"));
    // With no typed text the tap must warn, stay on the screen and send nothing.
    support::tap(writing->sureButton);
    settle();
    EXPECT_EQ(sent(kAdd), 0u);
    EXPECT_TRUE(isShown("请输入评论内容"));
    EXPECT_EQ(top<CommentViewController>(), writing);
}

TEST_F(CommentsScreensTest, ACommentIsSentOnceAsTypedAndTheListReloads) {
    replyPage(kWaiting, {record("W1")});
    auto* waiting = push(new WaitCommentViewController);
    ASSERT_TRUE(waitForRequests(kWaiting, 1));
    auto* writing = openWriting(record("W1"));

    // A refused comment keeps the screen and its text for another try.
    peer->replyEnvelope(kAdd, QJsonValue::Null, "-1", "该消费已评论或不存在");
    // Two spaces count as content and are sent as typed, not trimmed.
    support::type(writing->textView, "  ");
    support::tap(writing->sureButton);
    ASSERT_TRUE(waitForRequests(kAdd, 1));
    EXPECT_EQ(last(kAdd).form.value("content"), "  ");
    EXPECT_EQ(last(kAdd).form.value("id"), "W1");
    EXPECT_EQ(last(kAdd).form.value("token"), "T0KEN");
    EXPECT_EQ(top<CommentViewController>(), writing);

    // The held reply keeps the first accepted send open. The tap and the direct sure_btn call both
    // happen before release, and the final total of 2 sends (one refused, one accepted) shows the
    // second press sent nothing.
    HeldAnswer added;
    peer->on(kAdd, added.envelope("0", "评论提交成功"));
    support::tap(writing->sureButton);
    writing->sure_btn();
    added.release();
    ASSERT_TRUE(waitForRequests(kAdd, 2));
    EXPECT_TRUE(support::waitFor([&] { return isShown("评论提交成功"); }));
    // After the message, half a second brings the list back on top, and it reloads from page 1.
    advance(0.5);
    settle();
    EXPECT_EQ(sent(kAdd), 2u);
    EXPECT_EQ(top<WaitCommentViewController>(), waiting);
    ASSERT_TRUE(waitForRequests(kWaiting, 2));
    EXPECT_EQ(last(kWaiting).form.value("pageNo"), "1");
}

TEST_F(CommentsScreensTest, CommentsPageKeepsItsRowsOnALayoutPassAndOpensBothLists) {
    // The page is built on the current top screen and given a fixed geometry, so its table has a
    // size before the first layout pass.
    auto* page = new MyCommentView(navigation->topViewController());
    page->setGeometry(0, 200, 375, 200);
    page->show();
    // The own-comments row comes first and the waiting row second, each with its icon. The waiting
    // count starts at "0".
    ASSERT_EQ(page->datasouceArray().size(), 2);
    EXPECT_EQ(page->datasouceArray()[0]->titel, "已评论");
    EXPECT_EQ(page->datasouceArray()[0]->image_name, "icon_have-comments");
    EXPECT_EQ(page->datasouceArray()[1]->titel, "待评论");
    EXPECT_EQ(page->datasouceArray()[1]->image_name, "icon_no-comments");
    EXPECT_EQ(page->datasouceArray()[1]->count, "0");

    // A layout pass keeps the rows it has and only gives the table the new size.
    const auto rows = page->datasouceArray();
    page->resize(375, 260);
    clock->flush();
    // The table fills the page from its own origin, taking the new size at 0,0.
    EXPECT_EQ(page->tableView()->geometry(), QRect(0, 0, 375, 260));
    ASSERT_EQ(page->datasouceArray().size(), 2);
    EXPECT_EQ(page->datasouceArray()[0].get(), rows[0].get());
    EXPECT_EQ(page->datasouceArray()[1].get(), rows[1].get());
    // A refresh of the Mine tab is what builds them anew.
    page->updataInfo();
    ASSERT_EQ(page->datasouceArray().size(), 2);
    EXPECT_NE(page->datasouceArray()[0].get(), rows[0].get());
    EXPECT_EQ(page->datasouceArray()[0]->titel, "已评论");

    // Both lists get empty pages first, so the first request of each pushed screen is answered.
    replyPage(kOwn, {});
    replyPage(kWaiting, {});
    tapRow(page->tableView(), 0);
    advance(0.5);
    EXPECT_NE(top<YetCommentViewController>(), nullptr);
    // The first list is popped without animation, so row 1 opens on the page's own screen.
    navigation->popViewControllerAnimated(false);
    advance(0.5);
    tapRow(page->tableView(), 1);
    advance(0.5);
    EXPECT_NE(top<WaitCommentViewController>(), nullptr);
}

} // namespace
