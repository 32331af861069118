/*
 * Checks that a drag starting on a row's button, or on a record card, scrolls its list and
 * triggers nothing, while a plain tap on a button still acts. Each opener serves one canned page,
 * pushes its screen, waits for the load and returns the scroll view with the widget to press.
 * `back` returns to the root and deletes the popped screens before the next case. The lists are
 * long enough to scroll 150 pixels.
 */
#include "OrdersFixture.h"

#include "kit/lists/ScrollView.h"
#include "support/Finger.h"
#include "ui/WalletButton.h"
#include "wallet/comments/CommentViewController.h"
#include "wallet/comments/WaitCommentTableViewCell.h"
#include "wallet/comments/WaitCommentViewController.h"
#include "wallet/orders/PayView.h"
#include "wallet/orders/WaitPayTableViewCell.h"
#include "wallet/orders/WaitPayViewController.h"
#include "wallet/records/MyWalletDetailViewController.h"

#include <functional>

namespace {

const QString kOrders = QStringLiteral("user/order/get");
const QString kWaiting = QStringLiteral("user/comment/userWaitingComments/get");
const QString kCashbacks = QStringLiteral("user/wallet/feedback/get");

// Ids run A0, A1 and so on, so row 1 is A1.
QJsonArray orders(int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"orderId", QStringLiteral("A%1").arg(i)},
                                {"totalAmount", "40.00"},
                                {"balanceAmount", "8.00"},
                                {"cashAmount", "32.00"},
                                {"mchName", "小面私房菜"},
                                {"state", "0"},
                                {"tranTime", "2016-08-25 19:00:00"}});
    return list;
}

// Ids W0 to W13; row 1's button must open W1.
QJsonArray waitingComments(int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"id", QStringLiteral("W%1").arg(i)},
                                {"mchName", "小面私房菜"},
                                {"consumeTime", "2016-08-20 13:00:00"},
                                {"mchCode", "CD001"},
                                {"userId", "10001"}});
    return list;
}

QJsonArray cashbacks(int count) {
    QJsonArray list;
    // Counting starts at 1, so the first cashback has id 1, day 1 and amount "1.5".
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"id", i},
                                {"tranTime", QStringLiteral("2016-08-%1").arg(i)},
                                {"amount", QStringLiteral("%1.5").arg(i)}});
    return list;
}

// The wallet's lists whose rows carry buttons, and the record grid: a drag that starts on a row's
// button or a card moves the list and opens nothing; a tap on the button still does its work.
class RowDragsTest : public OrdersFixture {
protected:
    struct Opened {
        kit::ScrollView* list = nullptr;
        QWidget* on = nullptr;
    };
    Opened unpaidOrders(bool payButton) {
        replyPage(kOrders, orders(8));
        auto* screen = push(new WaitPayViewController);
        EXPECT_TRUE(waitForRequests(kOrders, 1));
        auto* row =
            qobject_cast<WaitPayTableViewCell*>(screen->tableView()->cellForRowAtIndexPath({0, 1}));
        // An empty result fails the test's `ASSERT_TRUE(opened.on)`.
        if (!row)
            return {};
        return {screen->tableView(), payButton ? row->sure_btn : row->cancel_btn};
    }
    Opened commentsToWrite() {
        replyPage(kWaiting, waitingComments(14));
        auto* screen = push(new WaitCommentViewController);
        EXPECT_TRUE(waitForRequests(kWaiting, 1));
        auto* row = qobject_cast<WaitCommentTableViewCell*>(
            screen->tableView()->cellForRowAtIndexPath({0, 1}));
        if (!row)
            return {};
        return {screen->tableView(), row->comment_btn};
    }
    Opened cashbackRecords() {
        replyPage(kCashbacks, cashbacks(10));
        auto* screen = new MyWalletDetailViewController;
        // Type 1 shows the cashback records, the screen that requests kCashbacks.
        screen->setSelectType(1);
        push(screen);
        EXPECT_TRUE(waitForRequests(kCashbacks, 1));
        // The third card, item 2, of section 0.
        return {screen->collectionView, screen->collectionView->cellForItemAtIndexPath({0, 2})};
    }
    void back() {
        navigation->popToRootViewControllerAnimated(false);
        advance(1);
        // Flushing deferred deletes removes the popped screens, so the next case's `findChild`
        // cannot hit a stale PayView.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

TEST_F(RowDragsTest, ADragStartingOnARowsButtonOrACardMovesTheListAndOpensNothing) {
    const struct {
        const char* name;
        std::function<Opened()> open;
    } cases[] = {
        {"unpaid order's cancel button", [this] { return unpaidOrders(false); }},
        {"unpaid order's pay button", [this] { return unpaidOrders(true); }},
        {"comment to write's button", [this] { return commentsToWrite(); }},
        {"cashback record", [this] { return cashbackRecords(); }},
    };
    support::Finger finger(window.get());
    for (const auto& c : cases) {
        const Opened opened = c.open();
        ASSERT_TRUE(opened.on) << c.name;
        kit::ViewController* screen = navigation->topViewController();
        const QPoint from = support::centreInWindow(opened.on);
        // A drag 150 pixels upward, starting on the button or card.
        finger.drag(from, from + QPoint(0, -150));
        run(1);
        // An offset above 50 proves the list itself moved.
        EXPECT_GT(opened.list->contentOffset().y(), 50) << c.name;
        EXPECT_EQ(navigation->topViewController(), screen) << c.name;
        EXPECT_EQ(alert(), nullptr) << c.name;
        // Only a visible PayView counts; a hidden one may remain from an earlier case.
        EXPECT_FALSE(window->findChild<PayView*>() && window->findChild<PayView*>()->isVisible())
            << c.name;
        // Cards are not push buttons, so only buttons are checked for being left pressed.
        if (auto* button = qobject_cast<QPushButton*>(opened.on)) {
            EXPECT_FALSE(button->isDown()) << c.name;
        }
        back();
    }
}

TEST_F(RowDragsTest, ATapOnARowsButtonStillDoesItsWork) {
    support::Finger finger(window.get());
    // Row 1's cancel button asks for confirmation in an alert.
    finger.tap(support::centreInWindow(unpaidOrders(false).on));
    advance(0.5);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(), "您确认取消该订单吗");
    // The negative answer dismisses the alert without cancelling the order.
    tapAlertButton(QStringLiteral("不，点错了"));
    back();

    finger.tap(support::centreInWindow(commentsToWrite().on));
    advance(0.5);
    auto* writing = top<CommentViewController>();
    ASSERT_NE(writing, nullptr);
    // Row 1 holds W1, so the writing screen must carry that comment id.
    EXPECT_EQ(writing->datamodel()->commentId, "W1");
}
