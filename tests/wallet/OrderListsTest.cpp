/*
 * Tests the unpaid, cancelled and completed order lists and the orders page, with a peer standing
 * in for the API server through OrdersFixture. Each test queues the peer's answer to the order
 * path, pushes a screen onto the fixture's navigation stack, and waits until the path has had the
 * expected number of requests. It then checks the form fields sent, the table's rows, the alerts
 * and the placeholder. The cancel tests also queue an answer to the confirm path and count the
 * requests to both paths, to see what was sent and what was reloaded.
 */
#include "OrdersFixture.h"

#include "ui/BaseNavigationBar.h"

#include "kit/lists/PullRefreshControl.h"
#include "support/HeldAnswer.h"
#include "support/Pixels.h"
#include "ui/Colors.h"
#include "ui/NoDataSouce.h"
#include "ui/NothingView.h"
#include "ui/PagedRecordList.h"
#include "ui/WalletButton.h"
#include "wallet/orders/CancelOrderTableViewCell.h"
#include "wallet/orders/MyOrderView.h"
#include "wallet/orders/MyOrderYetCancelViewController.h"
#include "wallet/orders/OrderStateLabel.h"
#include "wallet/orders/WaitPayTableViewCell.h"
#include "wallet/orders/WaitPayViewController.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The same order path serves all three lists, and the searchFlag field tells them apart ("1"
// unpaid, "2" cancelled, "3" completed in these tests). The confirm path carries the cancel.
const QString kOrders = QStringLiteral("user/order/get");
const QString kConfirm = QStringLiteral("user/order/confirm");

// An unpaid order as the server sends it, with state "0" and amounts as strings. Its total of
// 40.00 splits into 8.00 from the account and 32.00 in cash, which the row shows as one detail
// text.
QJsonObject unpaid(const QString& id, const QString& name = QStringLiteral("小面私房菜")) {
    return {{"orderId", id},
            {"totalAmount", "40.00"},
            {"balanceAmount", "8.00"},
            {"cashAmount", "32.00"},
            {"mchName", name},
            {"state", "0"},
            {"tranTime", "2016-08-25 19:00:00"}};
}

class OrderListsTest : public OrdersFixture {
protected:
    // The page answer is queued before the push because the screen asks for its first page once it
    // is pushed. EXPECT rather than ASSERT is used because gtest's ASSERT macros only work in
    // functions returning void.
    WaitPayViewController* openUnpaid(const QJsonArray& orders) {
        replyPage(kOrders, orders);
        auto* screen = push(new WaitPayViewController);
        EXPECT_TRUE(waitForRequests(kOrders, 1));
        return screen;
    }
    // qobject_cast yields null if the cell at that row is not an unpaid row, and the tests
    // dereference the result without checking.
    WaitPayTableViewCell* row(WaitPayViewController* screen, int index) {
        return qobject_cast<WaitPayTableViewCell*>(
            screen->tableView()->cellForRowAtIndexPath({0, index}));
    }
};

TEST_F(OrderListsTest, UnpaidListAsksForItsPageAndShowsTheOrders) {
    auto* screen = openUnpaid({unpaid("A"), unpaid("B", "途安汽修")});
    const auto request = last(kOrders);
    // "T0KEN" is the token the fixture puts into the session, so every request must carry it.
    EXPECT_EQ(request.form.value("token"), "T0KEN");
    EXPECT_EQ(request.form.value("pageNo"), "1");
    EXPECT_EQ(request.form.value("pageSize"), "10");
    EXPECT_EQ(request.form.value("searchFlag"), "1");
    EXPECT_TRUE(isShown("待付款"));
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);
    // Unpaid rows are 140 high, while rows in the cancelled and completed lists are 150.
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 1}).height(), 140);
    EXPECT_EQ(row(screen, 1)->name_label->text(), "途安汽修");
    EXPECT_EQ(row(screen, 0)->detail_label->text(), "订单金额40.00元(账户扣款8.00元+现金32.00元)");
}

// An empty page shows the "no history" placeholder with its refresh button hidden. A failed reload
// shows the same placeholder with the button visible.
TEST_F(OrderListsTest, AnEmptyListShowsItsPlaceholderWithoutRefreshButton) {
    auto* screen = openUnpaid({});
    NothingView* placeholder = NoDataSouce::nothingView(screen->tableView());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_EQ(placeholder->alertLabel()->text(), "暂无历史记录");
    EXPECT_EQ(placeholder->errorImageName(), "pic_2");
    EXPECT_FALSE(placeholder->refresh_btn()->isVisible());
}

TEST_F(OrderListsTest, CancellingAsksFirstAndReloadsWhateverTheServerSays) {
    auto* screen = openUnpaid({unpaid("A")});
    // The first confirm answer refuses, with code "-1" and a message, so the reload that follows
    // is not tied to success.
    peer->replyEnvelope(kConfirm, QJsonValue::Null, "-1", "订单不能取消");

    support::tap(row(screen, 0)->cancel_btn);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->title(), "提醒");
    EXPECT_EQ(alert()->message(), "您确认取消该订单吗");
    EXPECT_EQ(alert()->buttonTitleAtIndex(0), "不，点错了");
    EXPECT_EQ(alert()->buttonTitleAtIndex(1), "确定");
    // Choosing the first button dismisses the alert. settle waits for the network to go idle, so a
    // stray confirm request would be counted.
    tapAlertButton("不，点错了");
    settle();
    EXPECT_EQ(sent(kConfirm), 0u);

    // Refused: no success message, yet the list is asked again.
    support::tap(row(screen, 0)->cancel_btn);
    tapAlertButton("确定");
    // Two requests in total: the first was sent on opening, the second is the reload after the
    // refused cancel.
    ASSERT_TRUE(waitForRequests(kOrders, 2));
    EXPECT_EQ(sent(kConfirm), 1u);
    EXPECT_EQ(last(kConfirm).form.value("orderId"), "A");
    // A cancel goes to the confirm path with flag "false", next to the order id and the token.
    EXPECT_EQ(last(kConfirm).form.value("flag"), "false");
    EXPECT_EQ(last(kConfirm).form.value("token"), "T0KEN");
    EXPECT_FALSE(isShown("取消成功"));
    EXPECT_EQ(last(kOrders).form.value("pageNo"), "1");

    advance(2);
    // With no code given, the envelope takes the peer's default code, which the screen treats as
    // success: the "取消成功" toast appears.
    peer->replyEnvelope(kConfirm, QJsonValue::Null);
    support::tap(row(screen, 0)->cancel_btn);
    tapAlertButton("确定");
    ASSERT_TRUE(waitForRequests(kOrders, 3));
    EXPECT_TRUE(isShown("取消成功")) << shownList().toStdString();
}

TEST_F(OrderListsTest, CancelActsOnTheOrderShownWhenTheAlertCame) {
    auto* screen = openUnpaid({unpaid("A"), unpaid("B")});
    peer->replyEnvelope(kConfirm, QJsonValue::Null);
    support::tap(row(screen, 0)->cancel_btn);
    ASSERT_NE(alert(), nullptr);
    // A reload while the alert is up puts another order in the first row.
    replyPage(kOrders, {unpaid("C"), unpaid("B")});
    screen->waitPayOrderRequest(true);
    ASSERT_TRUE(waitForRequests(kOrders, 2));
    ASSERT_EQ(row(screen, 0)->dataModel()->orderId, "C");
    tapAlertButton("确定");
    ASSERT_TRUE(waitForRequests(kConfirm, 1));
    EXPECT_EQ(last(kConfirm).form.value("orderId"), "A");
}

TEST_F(OrderListsTest, ACancelOnItsWayIsNotSentAgain) {
    auto* screen = openUnpaid({unpaid("A"), unpaid("B")});
    // HeldAnswer keeps the confirm answer back until release, so the first cancel is still on its
    // way while the second row is tapped.
    HeldAnswer cancelled;
    peer->on(kConfirm, cancelled.envelope());
    support::tap(row(screen, 0)->cancel_btn);
    tapAlertButton("确定");
    support::tap(row(screen, 1)->cancel_btn);
    // Whether a second alert appears is left open; only the number of confirm requests and the id
    // they carry are checked.
    if (alert())
        tapAlertButton("确定");
    cancelled.release();
    // Once the held answer is released, the list reloads, which makes two order requests.
    ASSERT_TRUE(waitForRequests(kOrders, 2));
    EXPECT_EQ(sent(kConfirm), 1u);
    EXPECT_EQ(last(kConfirm).form.value("orderId"), "A");
}

TEST_F(OrderListsTest, CancelledAndCompletedListsAskForTheirKindAndShowTheState) {
    // Each case gives the list kind and title, the searchFlag expected, the state sent in the
    // order, and the word and colour the row must show. The row's word comes from the order's
    // state, not from the list kind, so the completed list shows "人工审核" for state "4".
    struct Case {
        int type;
        QString title;
        QString flag;
        QString state;
        QString word;
        QColor color;
    };
    const Case cases[] = {
        {MyOrderYetCancelViewController::kCancelled, "已取消", "2", "5", "已取消",
         ui::secondaryTextColor()},
        {MyOrderYetCancelViewController::kCompleted, "已完成", "3", "4", "人工审核",
         ui::accentColor()},
    };
    for (const Case& c : cases) {
        // Request counts are cleared so that waiting for one order request holds again for the
        // second case.
        peer->clearRequests();
        QJsonObject order = unpaid("Z");
        order.insert("state", c.state);
        replyPage(kOrders, {order});
        auto* screen = new MyOrderYetCancelViewController;
        // The title and type are set before the push because the request checked below is sent
        // once the screen is pushed.
        screen->setOrderTitle(c.title);
        screen->setSelectType(c.type);
        push(screen);
        ASSERT_TRUE(waitForRequests(kOrders, 1));
        EXPECT_EQ(last(kOrders).form.value("searchFlag"), c.flag);
        EXPECT_EQ(screen->naviBar()->title(), c.title);
        auto* cell = qobject_cast<CancelOrderTableViewCell*>(
            screen->tableView()->cellForRowAtIndexPath({0, 0}));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 0}).height(), 150);
        EXPECT_EQ(cell->statusLabel->text(), c.word);
        EXPECT_EQ(cell->statusLabel->color(), c.color);
        // Popping without animation and advancing half a second lets the screen leave before the
        // next case pushes its own.
        navigation->popViewControllerAnimated(false);
        advance(0.5);
    }
}

TEST_F(OrderListsTest, AFailedReloadKeepsTheRowsAndOffersToTryAgain) {
    for (const int type :
         {MyOrderYetCancelViewController::kCancelled, MyOrderYetCancelViewController::kCompleted}) {
        peer->clearRequests();
        replyPage(kOrders, {unpaid("A")});
        auto* screen = new MyOrderYetCancelViewController;
        screen->setSelectType(type);
        push(screen);
        ASSERT_TRUE(waitForRequests(kOrders, 1));
        // The reload gets an HTTP 500 with a plain JSON body instead of an envelope.
        peer->replyJson(kOrders, QJsonObject{{"message", "down"}}, 500);
        // Both reload entry points are called. The wait only needs two order requests in all, so
        // either one of them may be the one that reached the peer.
        screen->CancelOrderRequest(true);
        screen->yetPayOrderRequest(true);
        ASSERT_TRUE(waitForRequests(kOrders, 2));
        // The row from the first page is kept, yet the placeholder shows the network message with
        // its refresh button.
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 1);
        NothingView* placeholder = NoDataSouce::nothingView(screen->tableView());
        ASSERT_NE(placeholder, nullptr);
        EXPECT_EQ(placeholder->alertLabel()->text(), "网络连接不好");
        // isVisibleTo checks the button against the placeholder, which does not depend on whether
        // the placeholder's own parents are shown.
        EXPECT_TRUE(placeholder->refresh_btn()->isVisibleTo(placeholder));
        navigation->popViewControllerAnimated(false);
        advance(0.5);
    }
}

TEST_F(OrderListsTest, OrdersPageRowsFollowTheSessionAndOpenTheLists) {
    // The session's order count feeds the badge count of the first row, the unpaid one.
    QVBUserInfo::shareUserInfos()->setOrderCount("4");
    // The first screen of the fixture's stack, named "Mine", becomes the page's owner and the
    // place the last back must return to.
    auto* mine = qobject_cast<kit::ViewController*>(navigation->topViewController());
    auto* page = new MyOrderView(mine);
    page->setGeometry(0, 200, 375, 300);
    page->show();
    const auto& rows = page->datasouceArray();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->titel, "待付款");
    EXPECT_EQ(rows[0]->image_name, "icon_obligation");
    EXPECT_EQ(rows[0]->count, "4");
    EXPECT_EQ(rows[1]->titel, "已取消");
    EXPECT_EQ(rows[1]->count, "0");
    EXPECT_EQ(rows[2]->titel, "已完成");
    EXPECT_EQ(rows[2]->image_name, "icon_completed");
    EXPECT_EQ(page->tableView()->rectForRowAtIndexPath({0, 2}).height(), 66);

    // A layout pass keeps the rows; a refresh takes the new count.
    QVBUserInfo::shareUserInfos()->setOrderCount("1");
    page->resize(375, 320);
    EXPECT_EQ(page->datasouceArray()[0]->count, "4");
    page->updataInfo();
    EXPECT_EQ(page->datasouceArray()[0]->count, "1");

    // An empty page is queued for the completed list that the tap on the third row opens.
    replyPage(kOrders, {});
    tapRow(page->tableView(), 2);
    advance(0.5);
    auto* list = top<MyOrderYetCancelViewController>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->selectType(), MyOrderYetCancelViewController::kCompleted);
    EXPECT_EQ(list->orderTitle(), "已完成");
    navigation->popViewControllerAnimated(false);
    advance(0.5);
    // A double tap opens the unpaid list once: one back leads to the Mine tab again.
    tapRow(page->tableView(), 0);
    advance(0.05);
    tapRow(page->tableView(), 0);
    advance(0.5);
    auto* unpaid = top<WaitPayViewController>();
    ASSERT_NE(unpaid, nullptr);
    EXPECT_EQ(navigation->viewControllers().size(), 2);
    support::tap(unpaid->naviBar()->back_btn);
    advance(0.5);
    EXPECT_EQ(navigation->topViewController(), mine);
}

} // namespace
