/*
 * Tests the message list at three levels. First, MessafeModel's reading of one message object;
 * second, the MyMessageTableViewCell row's texts and its height, which comes from the text. Third,
 * the MyMessageView page and the MyMessageListViewController screen as they fetch user/message/get
 * through the fixture's scripted peer. The helpers build message JSON. The page fixture answers
 * page 1 with firstPage and any other page with an empty array, both under the envelope code held
 * in code. Tests change those two members to script the next reply.
 */
#include "AccountFixture.h"

#include "account/messages/MessafeModel.h"
#include "account/messages/MessageTable.h"
#include "account/messages/MyMessageListViewController.h"
#include "account/messages/MyMessageTableViewCell.h"
#include "account/messages/MyMessageView.h"
#include "kit/lists/TableView.h"
#include "support/CellTable.h"
#include "support/TextPixels.h"
#include "ui/NoDataSouce.h"
#include "ui/NothingView.h"
#include "ui/RoundedBox.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Builds one message in the server's shape; id is a JSON number, which the model must turn into
// text.
QJsonObject message(int id, const QString& content = QStringLiteral("您的返现已到账。")) {
    return QJsonObject{{"id", id},
                       {"type", "0"},
                       {"title", QStringLiteral("通知%1").arg(id)},
                       {"content", content},
                       {"createTime", "2016-08-28 08:00"}};
}

// Consecutive ids starting at first, e.g. messages(10, 2) gives ids 10 and 11 with titles built
// from them.
QJsonArray messages(int first, int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(message(first + i));
    return list;
}

TEST(MessageModelTest, FieldsAreTextsWithEmptyFallbacks) {
    const auto full = MessafeModel::modelWithDic(message(7));
    EXPECT_EQ(full->messageid, "7");
    EXPECT_EQ(full->title, "通知7");
    EXPECT_EQ(full->createTime, "2016-08-28 08:00");
    EXPECT_EQ(full->type, "0");
    // A null title and absent keys all end up as empty strings.
    const auto bare = MessafeModel::modelWithDic({{"title", QJsonValue::Null}});
    EXPECT_EQ(bare->title, "");
    EXPECT_EQ(bare->content, "");
    EXPECT_EQ(bare->messageid, "");
}

TEST(MessageRowTest, TimeAsSentWithSevenBlanksAndHeightFromTheText) {
    std::unique_ptr<MyMessageTableViewCell> cell(MyMessageTableViewCell::newCell());
    cell->setDataModel(MessafeModel::modelWithDic(message(1)));
    EXPECT_EQ(cell->titel_label->text(), "通知1");
    EXPECT_EQ(cell->detail_label->text(), "您的返现已到账。");
    // The time label shows the sent text followed by seven spaces.
    EXPECT_EQ(cell->time_label->text(), "2016-08-28 08:00       ");

    // Empty text gives zero height; the row's fixed part, kFixedHeight, is added separately
    // wherever a row is sized.
    EXPECT_EQ(MyMessageTableViewCell::cellHeight("", 375), 0);
    const qreal oneLine = MyMessageTableViewCell::cellHeight("短", 375);
    EXPECT_GT(oneLine, 10);
    const qreal manyLines = MyMessageTableViewCell::cellHeight(QString(200, u'长'), 375);
    EXPECT_GT(manyLines, 4 * oneLine);
    // A narrower screen wraps the same text onto more lines.
    EXPECT_GT(MyMessageTableViewCell::cellHeight(QString(200, u'长'), 320), manyLines);

    // The whole text fits in the row it is given.
    cell->setDataModel(MessafeModel::modelWithDic(message(2, QString(200, u'长'))));
    cell->show(); // a hidden row hears of its new size only when shown
    // The row is given the text height plus the fixed part, as a table would size it.
    cell->resize(375, int(manyLines) + MyMessageTableViewCell::kFixedHeight);
    EXPECT_GE(cell->detail_label->height(), manyLines);
    EXPECT_LE(cell->time_label->geometry().bottom(), cell->item_view->height());
}

// However the text runs (no spaces, two scripts, emoji, 1 to 10 lines), the row is as high as
// the text and shows every line of it.
TEST(MessageRowTest, ShowsEveryLineOfItsText) {
    for (const int width : {320, 375}) {
        for (const QString& text :
             support::textsToMeasure(width - 50, MyMessageTableViewCell::detailFont())) {
            SCOPED_TRACE(QStringLiteral("%1 wide: %2").arg(width).arg(text).toStdString());
            support::CellTable table(QSize(width, 667));
            auto* cell = MyMessageTableViewCell::newCell();
            cell->setDataModel(MessafeModel::modelWithDic(message(1, text)));
            // The row height is cellHeight plus kFixedHeight, the same sum used above.
            table.addRow(cell, MyMessageTableViewCell::cellHeight(text, width) +
                                   MyMessageTableViewCell::kFixedHeight);
            EXPECT_TRUE(support::showsWholeText(cell->detail_label));
        }
    }
}

class MessagePageTest : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        // The lambda captures this and reads firstPage and code when each request arrives, so
        // changes made later in a test shape the later replies.
        peer->on("user/message/get", [this](const support::ApiPeer::Request& r) {
            const int page = r.form.value("pageNo").toInt();
            return page == 1 ? envelopeReply(QJsonObject{{"data", firstPage}}, code)
                             : envelopeReply(QJsonObject{{"data", QJsonArray()}}, code);
        });
    }
    MyMessageView* showPage() {
        auto* page = new MyMessageView(window->content());
        // Places the page in the window's content with a fixed 375x418 frame, so it is visible and
        // laid out.
        page->setGeometry(0, 200, 375, 418);
        page->show();
        return page;
    }
    QJsonArray firstPage = messages(1, 3);
    QString code = "0";
};

TEST_F(MessagePageTest, LoadsOncePerShowingNotOnEachLayout) {
    MyMessageView* page = showPage();
    ASSERT_TRUE(waitForRequests("user/message/get", 1));
    // The row count is polled because the reply is handled asynchronously.
    ASSERT_TRUE(until([&] { return page->tableView()->numberOfRowsInSection(0) == 3; }));
    const auto request = peer->requestsTo("user/message/get").front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.form.value("pageNo"), "1");
    EXPECT_EQ(request.form.value("pageSize"), "20");
    EXPECT_EQ(request.form.value("token"), "token-1");

    // Laid out again, hidden and shown again: nothing is asked.
    page->resize(375, 300);
    page->resize(320, 418);
    page->hide();
    page->show();
    settle();
    EXPECT_EQ(peer->requestsTo("user/message/get").size(), 1u);

    // A refresh by the tab asks once more and replaces the list.
    firstPage = messages(10, 2);
    // updataInfo loads page 1 again, and the new answer replaces the list rather than being added
    // to it.
    page->updataInfo();
    ASSERT_TRUE(waitForRequests("user/message/get", 2));
    ASSERT_TRUE(until([&] { return page->tableView()->numberOfRowsInSection(0) == 2; }));
    EXPECT_EQ(page->messages()->messageAt(0)->title, "通知10");
    settle();
    EXPECT_EQ(peer->requestsTo("user/message/get").size(), 2u);
}

TEST_F(MessagePageTest, EmptyRefusedAndFailedListsShowTheirPlaceholders) {
    // An empty first page shows the empty-list placeholder with image pic_5 and no refresh button.
    firstPage = {};
    MyMessageView* page = showPage();
    ASSERT_TRUE(until([&] { return isShown("暂无历史记录"); }));
    NothingView* nothing = NoDataSouce::nothingView(page->tableView());
    ASSERT_NE(nothing, nullptr);
    EXPECT_EQ(nothing->errorImageName(), "pic_5");
    EXPECT_FALSE(nothing->refresh_btn()->isVisible());

    firstPage = messages(1, 2);
    page->updataInfo();
    ASSERT_TRUE(until([&] { return page->tableView()->numberOfRowsInSection(0) == 2; }));

    // A refusal keeps the messages and offers a refresh.
    code = "1";
    page->updataInfo();
    ASSERT_TRUE(until([&] { return isShown("请刷新重试"); }));
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(nothing->refresh_btn()->isVisible());

    // A failed request says so; its refresh button asks again.
    peer->on("user/message/get", [](const support::ApiPeer::Request&) {
        support::ApiPeer::Reply reply;
        reply.status = 502;
        reply.body = "bad gateway";
        return reply;
    });
    page->updataInfo();
    ASSERT_TRUE(until([&] { return isShown("网络连接不好,请刷新重试"); }));
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 2);
    // The count is taken before the tap, so the wait checks for exactly one more request.
    const size_t before = peer->requestsTo("user/message/get").size();
    support::tap(nothing->refresh_btn());
    EXPECT_TRUE(waitForRequests("user/message/get", before + 1));
}

TEST_F(MessagePageTest, ScreenReloadsWhenShownAgainAndReportsOnlyFailures) {
    auto* screen = push(new MyMessageListViewController);
    EXPECT_TRUE(isShown("消息列表"));
    ASSERT_TRUE(until([&] { return screen->tableView()->numberOfRowsInSection(0) == 3; }));
    // The table is as tall as the window less 64.
    EXPECT_EQ(screen->tableView()->height(), window->height() - 64);

    // Coming back from another screen loads page 1 again.
    push(new kit::ViewController);
    navigation->popViewControllerAnimated(false);
    advance(0.1);
    ASSERT_TRUE(waitForRequests("user/message/get", 2));

    // A refused reload is not reported: no retry text appears and the three rows stay.
    code = "1";
    navigation->pushViewController(new kit::ViewController, false);
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(waitForRequests("user/message/get", 3));
    settle();
    EXPECT_FALSE(isShown("请刷新重试"));
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);

    // A transport failure when the screen appears again is reported, and the rows are still kept.
    peer->on("user/message/get", [](const support::ApiPeer::Request&) {
        support::ApiPeer::Reply reply;
        reply.status = 502;
        reply.body = "bad gateway";
        return reply;
    });
    navigation->pushViewController(new kit::ViewController, false);
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(until([&] { return isShown("网络连接不好"); }));
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
}

} // namespace
