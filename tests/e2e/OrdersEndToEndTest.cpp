/*
 * Drives the logged-in demo account through the order, comment and shipping address screens
 * against the sandbox, and checks both what the screens show and what `demoUser()` holds
 * afterwards. `SetUp` starts logged out, runs the base setup, calls `keepDemoAccount` and then
 * logs in through the login screen. `TearDown` calls `putBackDemoAccount` before the base
 * teardown. `unpaidIds` and `stateOf` read the stored orders, and the tests treat state "0" as
 * unpaid, "1" as paid and "5" as cancelled. Every step waits with `until` for the screen or the
 * store to reach the expected value, because requests and screen changes finish asynchronously.
 */
#include "EndToEndFixture.h"

#include "DemoStore.h"
#include "DemoUser.h"

#include "account/login/LoginSettings.h"
#include "account/login/LoginViewController.h"
#include "kit/data/UserDefaults.h"
#include "kit/lists/TableView.h"
#include "kit/screens/AlertView.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/TabBarController.h"
#include "kit/text/TextField.h"
#include "kit/text/TextView.h"
#include "session/QVBUserInfo.h"
#include "ui/PagedRecordList.h"
#include "ui/RoundedBox.h"
#include "ui/WalletButton.h"
#include "wallet/addresses/AddShippingATableViewCell.h"
#include "wallet/addresses/EditShippingAddressViewController.h"
#include "wallet/addresses/ShippingALTableViewCell.h"
#include "wallet/addresses/ShippingAddressListViewController.h"
#include "wallet/comments/CommentViewController.h"
#include "wallet/comments/WaitCommentTableViewCell.h"
#include "wallet/comments/WaitCommentViewController.h"
#include "wallet/comments/YetCommentViewController.h"
#include "wallet/orders/PayView.h"
#include "wallet/orders/WaitPayTableViewCell.h"
#include "wallet/orders/WaitPayViewController.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

class OrdersEndToEndTest : public EndToEndTest {
protected:
    // `startLoggedOut` has to come before the base setup so that the app builds its screens with
    // no session, and `keepDemoAccount` runs before the login.
    void SetUp() override {
        startLoggedOut();
        EndToEndTest::SetUp();
        // Fields hear of losing the focus only in the active window.
        QApplication::setActiveWindow(window.get());
        keepDemoAccount();
        logInThroughTheLoginScreen(kDemoPhone, QStringLiteral("123456"));
    }
    void TearDown() override {
        putBackDemoAccount();
        EndToEndTest::TearDown();
    }

    // Keeps the store's order and skips orders whose state is anything other than "0". It returns
    // an empty list when nothing is unpaid, which fails the first test's size check.
    QStringList unpaidIds() {
        QStringList ids;
        for (const QJsonValue& v : demoUser().orders) {
            if (v.toObject().value("state").toString() == "0")
                ids << v.toObject().value("orderId").toString();
        }
        return ids;
    }
    // Returns the state of the first order with this id, or an empty string when no order has it.
    // An unknown id then fails the equality checks instead of matching.
    QString stateOf(const QString& orderId) {
        for (const QJsonValue& v : demoUser().orders) {
            if (v.toObject().value("orderId").toString() == orderId)
                return v.toObject().value("state").toString();
        }
        return {};
    }
};

// Needs at least two unpaid orders, one to pay and one to cancel. A consumption record that waits
// for a comment is then expected to appear for the merchant of the paid order.
TEST_F(OrdersEndToEndTest, PayCancelAndCommentOnWhatWasPaid) {
    const QStringList unpaid = unpaidIds();
    ASSERT_GE(unpaid.size(), 2);
    auto* orders = push(new WaitPayViewController);
    // The list counts as loaded once it holds exactly as many rows as the store has unpaid orders.
    ASSERT_TRUE(until([&] { return orders->orderList()->count() == unpaid.size(); }))
        << shownList().toStdString();

    // Pay the first: a wrong password first, then the demo password.
    auto* first = rowOf<WaitPayTableViewCell>(orders->tableView(), 0);
    ASSERT_NE(first, nullptr);
    // The id and merchant are saved now because after payment the row leaves the list and row 0
    // shows another order.
    const QString paidId = first->dataModel()->orderId;
    const QString paidMerchant = first->dataModel()->mchName;
    support::tap(first->sure_btn);
    PayView* overlay = orders->payView();
    ASSERT_TRUE(overlay->isVisible());
    // A wrong password comes first: the overlay must report it, and the order must stay unpaid
    // (state "0").
    support::type(overlay->password_tf, "654321");
    support::tap(overlay->sureBtn);
    ASSERT_TRUE(until([&] { return overlay->isWrongPasswordShown(); }))
        << shownList().toStdString();
    EXPECT_TRUE(isShownPart("密码错误"));
    EXPECT_EQ(stateOf(paidId), "0");
    // The field is cleared so that it holds only the second password.
    overlay->password_tf->clear();
    support::type(overlay->password_tf, "123456");
    support::tap(overlay->sureBtn);
    ASSERT_TRUE(until([&] { return overlay->isClosed(); })) << shownList().toStdString();
    EXPECT_EQ(stateOf(paidId), "1");
    // Once paid, the order leaves the list, so the count drops by one. Row 0 then holds the next
    // unpaid order.
    ASSERT_TRUE(until([&] { return orders->orderList()->count() == unpaid.size() - 1; }));

    // Cancel the next one.
    auto* next = rowOf<WaitPayTableViewCell>(orders->tableView(), 0);
    ASSERT_NE(next, nullptr);
    const QString cancelledId = next->dataModel()->orderId;
    // Guards against row 0 still showing the paid order.
    ASSERT_NE(cancelledId, paidId);
    support::tap(next->cancel_btn);
    // Cancelling asks for confirmation first, and the alert is answered with the confirm button.
    answerAlert("确定");
    ASSERT_TRUE(untilShown("取消成功"));
    ASSERT_TRUE(until([&] { return orders->orderList()->count() == unpaid.size() - 2; }));
    EXPECT_EQ(stateOf(cancelledId), "5");
    // Pops the order list so the comment screen is pushed onto the previous screen.
    back();

    // The payment made a consumption waiting for a comment.
    auto* waiting = push(new WaitCommentViewController);
    ASSERT_TRUE(until([&] { return waiting->recordList()->count() > 0; }));
    auto* record = rowOf<WaitCommentTableViewCell>(waiting->tableView(), 0);
    ASSERT_NE(record, nullptr);
    // The newest waiting record is expected to belong to the merchant just paid.
    EXPECT_EQ(record->name_label->text(), paidMerchant);
    // Saved so that the submitted record can be seen leaving the waiting list.
    const qsizetype waitingBefore = waiting->recordList()->count();
    support::tap(record->comment_btn);
    ASSERT_TRUE(until([&] { return top<CommentViewController>() != nullptr; }));
    auto* writing = top<CommentViewController>();
    const QString text = QStringLiteral("服务周到，下次再来。");
    support::type(writing->textView, text);
    support::tap(writing->sureButton);
    ASSERT_TRUE(untilShown("评论提交成功"));
    // After submitting, the writing screen pops back to the same waiting list instance.
    ASSERT_TRUE(until([&] { return top<WaitCommentViewController>() == waiting; }));
    ASSERT_TRUE(until([&] { return waiting->recordList()->count() == waitingBefore - 1; }));
    back();

    push(new YetCommentViewController);
    ASSERT_TRUE(until([&] { return isShown(text); })) << shownList().toStdString();
    // The new comment is expected first in the stored comments.
    EXPECT_EQ(demoUser().comments.first().toObject().value("content").toString(), text);
}

// Adds an address, edits its phone, makes it the default and deletes it. The store must end with
// the same number of addresses it started with.
TEST_F(OrdersEndToEndTest, AddChangeDefaultAndDeleteAnAddress) {
    const qsizetype before = demoUser().addresses.size();
    ASSERT_LT(before, 5);
    auto* list = push(new ShippingAddressListViewController);
    ASSERT_TRUE(until([&] { return list->dataSouceArray().size() == before; }));

    // Add.
    auto* addRow = rowOf<AddShippingATableViewCell>(list->tableView(), int(before));
    ASSERT_NE(addRow, nullptr);
    support::tap(addRow->add_btn);
    ASSERT_TRUE(until([&] { return top<EditShippingAddressViewController>() != nullptr; }));
    auto* form = top<EditShippingAddressViewController>();
    fillAddress(form, QStringLiteral("王五"));
    support::tap(form->sureButton);
    ASSERT_TRUE(untilShown("地址添加成功"));
    ASSERT_TRUE(until([&] { return list->dataSouceArray().size() == before + 1; }));
    // New addresses are appended at the end and are not the default.
    const auto added = list->dataSouceArray().last();
    EXPECT_EQ(added->name, "王五");
    EXPECT_EQ(added->addressDetail, "北京市北京市东城区东直门内大街1号");
    EXPECT_FALSE(added->isDefault());

    // Change its phone.
    advance(2);
    // The new address is the last address row, index `before`.
    tapRowAt(list->tableView(), int(before));
    ASSERT_TRUE(until([&] { return top<EditShippingAddressViewController>() != nullptr; }));
    form = top<EditShippingAddressViewController>();
    // The form reopens with province, city and district joined by spaces.
    EXPECT_EQ(form->provincesTF->text(), "北京市 北京市 东城区");
    form->phoneTF->clear();
    support::type(form->phoneTF, "13600136000");
    support::tap(form->sureButton);
    ASSERT_TRUE(untilShown("地址修改成功"));
    // Waits for the pop back to this list and its reload with the new phone, not just for the
    // toast.
    ASSERT_TRUE(until([&] {
        return top<ShippingAddressListViewController>() == list &&
               list->dataSouceArray().size() == before + 1 &&
               list->dataSouceArray().last()->phone == "13600136000";
    }));

    // Make it the default.
    auto* row = rowOf<ShippingALTableViewCell>(list->tableView(), int(before));
    ASSERT_NE(row, nullptr);
    support::tap(row->select_btn);
    // After confirming, the new last address becomes the default and the first address stops being
    // it.
    answerAlert("确认");
    ASSERT_TRUE(until([&] {
        return list->dataSouceArray().size() == before + 1 &&
               list->dataSouceArray().last()->isDefault() &&
               !list->dataSouceArray().first()->isDefault();
    }));

    // Delete it.
    advance(2);
    tapRowAt(list->tableView(), int(before));
    ASSERT_TRUE(until([&] { return top<EditShippingAddressViewController>() != nullptr; }));
    form = top<EditShippingAddressViewController>();
    // On the edit form, the navigation bar's `detail_btn` deletes the address, again after a
    // confirmation.
    support::tap(form->naviBar()->detail_btn);
    answerAlert("确认");
    ASSERT_TRUE(untilShown("地址删除成功"));
    ASSERT_TRUE(until([&] {
        return top<ShippingAddressListViewController>() == list &&
               list->dataSouceArray().size() == before;
    }));
    // The store must hold as many addresses as it did before the add.
    EXPECT_EQ(demoUser().addresses.size(), before);
}

} // namespace
