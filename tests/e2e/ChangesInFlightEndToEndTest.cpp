/*
 * End-to-end tests that drive the app as a customer against a sandbox server. A HoldingProxy sits
 * between them and can hold a named request, hold its answer or drop its answer. The base fixture
 * starts logged out, points the app at the proxy through serverRoot, and calls keepDemoAccount at
 * set-up and putBackDemoAccount at tear-down. ScreenBeneathEndToEndTest runs each case with the
 * request held and with the answer late: the customer submits a form and goes back, and after
 * release the screen beneath must show the server's state. The other tests drop an answer and
 * check what a retry or refresh shows.
 */
#include "EndToEndFixture.h"

#include "DemoStore.h"
#include "DemoUser.h"

#include "account/mine/MineViewController.h"
#include "kit/core/Money.h"
#include "kit/lists/PullRefreshControl.h"
#include "kit/lists/TableView.h"
#include "kit/screens/AlertView.h"
#include "kit/text/TextField.h"
#include "kit/text/TextView.h"
#include "session/QVBUserInfo.h"
#include "support/CardForm.h"
#include "support/HeldAnswer.h"
#include "support/HoldingProxy.h"
#include "ui/BaseNavigationBar.h"
#include "ui/HomeVerticalBtn.h"
#include "ui/PagedRecordList.h"
#include "ui/RoundedBox.h"
#include "ui/SmsCountdownButton.h"
#include "ui/WalletButton.h"
#include "wallet/addresses/AddShippingATableViewCell.h"
#include "wallet/addresses/EditShippingAddressViewController.h"
#include "wallet/addresses/ShippingAddressListViewController.h"
#include "wallet/bankcard/BingdingCardViewController.h"
#include "wallet/comments/CommentViewController.h"
#include "wallet/comments/WaitCommentModel.h"
#include "wallet/comments/WaitCommentTableViewCell.h"
#include "wallet/comments/WaitCommentViewController.h"
#include "wallet/menu/MyWalletView.h"
#include "wallet/orders/PayView.h"
#include "wallet/orders/WaitPayTableViewCell.h"
#include "wallet/orders/WaitPayViewController.h"
#include "wallet/withdrawal/MyWithDrawalView.h"
#include "wallet/withdrawal/WithDrawalTableViewCell.h"
#include "wallet/withdrawal/WithDrawalViewController.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>

#include <algorithm>

namespace {

using Fault = support::HoldingProxy::Fault;

// Paths named to the proxy for faults and releases, and counted while their requests are under
// way.
const QString kUserInfo = QStringLiteral("user/userBaseInfo/get");
const QString kAddressAdd = QStringLiteral("user/userInfo/address/add");
const QString kWithdraw = QStringLiteral("user/withdraw/add");

// The demo account against the sandbox, through a proxy that holds or loses the requests the
// test names, as a phone's connection may.
class ChangesInFlightEndToEndTest : public EndToEndTest {
protected:
    void SetUp() override {
        startLoggedOut();
        // serverRoot dereferences m_proxy, so the proxy is made before the base set-up and, in
        // TearDown, destroyed only after the base tear-down.
        m_proxy = std::make_unique<support::HoldingProxy>(sandboxPort());
        EndToEndTest::SetUp();
        // Fields hear of losing the focus only in the active window.
        QApplication::setActiveWindow(window.get());
        keepDemoAccount();
    }
    void TearDown() override {
        putBackDemoAccount();
        EndToEndTest::TearDown();
        m_proxy.reset();
    }
    QString serverRoot() const override { return m_proxy->url(); }

    support::HoldingProxy& proxy() { return *m_proxy; }
    kit::Money serverBalance() {
        // Reads the balance from the demo user's stored profile, not from any screen.
        return kit::Money::fromJson(demoUser().profile.value("aviableBalance"));
    }
    void bindCardOnTheServer() {
        // Writes to the store are made under its mutex, as in the address test below.
        std::lock_guard lock(store().mutex());
        QJsonObject& profile = store().user(kDemoPhone)->profile;
        profile.insert("bindingFlag", "1");
        profile.insert("bankAccount", "6222021234567890123");
        profile.insert("bankAccountRealName", QStringLiteral("张三"));
    }
    void logIn() { logInThroughTheLoginScreen(kDemoPhone, QStringLiteral("123456")); }

    // The Mine tab on top, its own read of the user answered.
    bool mineSettled() {
        // Polls until the Mine tab is on top and no user-info read is outstanding.
        return until([&] { return mineOnTop() && requestsOnTheirWay(kUserInfo) == 0; });
    }

    // The form of a new address, opened from the add row under the list's `count` addresses and
    // filled in for name; null when it did not open.
    EditShippingAddressViewController* newAddressForm(ShippingAddressListViewController* list,
                                                      qsizetype count, const QString& name) {
        // The add row follows the addresses, so its row index equals their count.
        auto* addRow = rowOf<AddShippingATableViewCell>(list->tableView(), int(count));
        EXPECT_NE(addRow, nullptr);
        if (!addRow)
            return nullptr;
        support::tap(addRow->add_btn);
        EXPECT_TRUE(until([&] { return top<EditShippingAddressViewController>() != nullptr; }));
        auto* form = top<EditShippingAddressViewController>();
        if (form)
            fillAddress(form, name);
        return form;
    }
    qsizetype addressesNamed(const QString& name) {
        const QJsonArray list = demoUser().addresses;
        // Counts stored addresses by their "name" field, to see whether an add landed once or
        // twice.
        return std::count_if(list.begin(), list.end(), [&](const QJsonValue& a) {
            return a.toObject().value("name").toString() == name;
        });
    }

private:
    std::unique_ptr<support::HoldingProxy> m_proxy;
};

// The customer taps a form's button and goes back at once; the answer comes later. Held: the
// server has not seen the change when the screen beneath reads again. Late: it has acted, and
// only the answer waits.
class ScreenBeneathEndToEndTest : public ChangesInFlightEndToEndTest,
                                  public testing::WithParamInterface<Fault> {
protected:
    bool held() const { return GetParam() == Fault::HoldRequest; }
    // Taps the button with the change of path held or late, and leaves the form before its
    // answer.
    void tapAndLeave(const QString& path, QWidget* button) {
        // The fault is set before the tap so the form's first request on the path is caught.
        proxy().setFault(path, GetParam());
        support::tap(button);
        clock->flush();
        // Waits until the proxy holds exactly one request on the path, printing the shown texts on
        // failure.
        ASSERT_TRUE(until([&] { return proxy().held(path) == 1; })) << shownList().toStdString();
        // Leaves the form before its answer arrives.
        back();
    }
};

TEST_P(ScreenBeneathEndToEndTest, ABoundCardShowsOnTheWithdrawalPage) {
    const QString bind = QStringLiteral("user/withdraw/bindBankcard/add");
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_NO_FATAL_FAILURE(openMineTab());
    chooseItem(MineViewController::Withdrawal);
    ASSERT_NE(cardRow(), nullptr);
    ASSERT_EQ(cardRow()->card_label->text(), "银行卡");
    support::tap(cardRow()->cardView);
    ASSERT_TRUE(until([&] { return top<BingdingCardViewController>() != nullptr; }));
    auto* form = top<BingdingCardViewController>();
    support::fillCardForm(form, {.cardNumber = QStringLiteral("6222021234567890123"),
                                 .name = QStringLiteral("张三"),
                                 .phone = kDemoPhone});
    ASSERT_NO_FATAL_FAILURE(tapAndLeave(bind, form->sureBtn));
    ASSERT_TRUE(mineSettled());
    // Only a held request guarantees the server has not acted yet; with a late answer the binding
    // may already show.
    if (held()) {
        // The tab's own read came before the binding: no card yet.
        EXPECT_EQ(cardRow()->card_label->text(), "银行卡");
        EXPECT_FALSE(cardRow()->commit_btn->isEnabled());
    }

    // After release, the row must show the masked card number, the holder's name and an enabled
    // button.
    proxy().release(bind);
    ASSERT_TRUE(until([&] {
        return cardRow() && cardRow()->card_label->text() == "6222 **** **** **** 123";
    })) << shownList().toStdString();
    EXPECT_EQ(cardRow()->detail_label->text(), "张三");
    EXPECT_TRUE(cardRow()->commit_btn->isEnabled());
    EXPECT_FALSE(mine()->items.at(MineViewController::Withdrawal)->showAlerLabel());
}

TEST_P(ScreenBeneathEndToEndTest, EachAddressChangeShowsInTheList) {
    const qsizetype before = demoUser().addresses.size();
    // Needs fewer than five stored addresses to start.
    ASSERT_LT(before, 5);
    ASSERT_NO_FATAL_FAILURE(logIn());
    auto* list = push(new ShippingAddressListViewController);
    ASSERT_TRUE(until([&] { return list->dataSouceArray().size() == before; }));
    const auto listSettled = [&] {
        return until([&] {
            return top<ShippingAddressListViewController>() == list &&
                   requestsOnTheirWay(QStringLiteral("user/userInfo/address/get")) == 0;
        });
    };
    const auto openRow = [&](int row) {
        // Waits for the previous toast before opening a row.
        advance(2); // the last toast goes
        tapRowAt(list->tableView(), row);
        EXPECT_TRUE(until([&] { return top<EditShippingAddressViewController>() != nullptr; }));
        return top<EditShippingAddressViewController>();
    };

    // Added.
    auto* form = newAddressForm(list, before, QStringLiteral("王五"));
    ASSERT_NE(form, nullptr);
    ASSERT_NO_FATAL_FAILURE(tapAndLeave(kAddressAdd, form->sureButton));
    ASSERT_TRUE(listSettled());
    // With the request held the list has not yet gained the new address.
    if (held()) {
        EXPECT_EQ(list->dataSouceArray().size(), before);
    }
    proxy().release(kAddressAdd);
    ASSERT_TRUE(until([&] {
        return list->dataSouceArray().size() == before + 1 &&
               list->dataSouceArray().last()->name == "王五";
    })) << list->dataSouceArray().size();

    // Changed.
    const QString update = QStringLiteral("user/userInfo/address/update");
    form = openRow(int(before));
    ASSERT_NE(form, nullptr);
    form->phoneTF->clear();
    support::type(form->phoneTF, QStringLiteral("13600136000"));
    ASSERT_NO_FATAL_FAILURE(tapAndLeave(update, form->sureButton));
    ASSERT_TRUE(listSettled());
    // Held: the row still shows the phone it had before.
    if (held()) {
        EXPECT_EQ(list->dataSouceArray().last()->phone, "13700137000");
    }
    proxy().release(update);
    ASSERT_TRUE(until([&] { return list->dataSouceArray().last()->phone == "13600136000"; }));

    // Deleted.
    const QString remove = QStringLiteral("user/userInfo/address/delete");
    form = openRow(int(before));
    ASSERT_NE(form, nullptr);
    // Deleting goes through the bar button and a confirm alert, so the fault and the wait are set
    // up by hand instead of through tapAndLeave.
    proxy().setFault(remove, GetParam());
    support::tap(form->naviBar()->detail_btn);
    ASSERT_NO_FATAL_FAILURE(answerAlert(QStringLiteral("确认")));
    ASSERT_TRUE(until([&] { return proxy().held(remove) == 1; }));
    back();
    ASSERT_TRUE(listSettled());
    if (held()) {
        EXPECT_EQ(list->dataSouceArray().size(), before + 1);
    }
    proxy().release(remove);
    ASSERT_TRUE(until([&] { return list->dataSouceArray().size() == before; }));
    EXPECT_EQ(demoUser().addresses.size(), before);
}

TEST_P(ScreenBeneathEndToEndTest, ACommentLeavesTheWaitingList) {
    ASSERT_FALSE(demoUser().waitingComments.isEmpty());
    ASSERT_NO_FATAL_FAILURE(logIn());
    auto* waiting = push(new WaitCommentViewController);
    ASSERT_TRUE(until([&] { return waiting->recordList()->count() > 0; }));
    // Looks for a comment id among the records the list now holds.
    const auto listed = [&](const QString& id) {
        for (const auto& record : waiting->recordList()->itemsAs<WaitCommentModel>())
            if (record->commentId == id)
                return true;
        return false;
    };
    auto* row = rowOf<WaitCommentTableViewCell>(waiting->tableView(), 0);
    ASSERT_NE(row, nullptr);
    const QString id = row->dataModel()->commentId;
    support::tap(row->comment_btn);
    ASSERT_TRUE(until([&] { return top<CommentViewController>() != nullptr; }));
    auto* writing = top<CommentViewController>();
    support::type(writing->textView, QStringLiteral("服务周到，下次再来。"));
    const QString path = QStringLiteral("user/comment/add");
    ASSERT_NO_FATAL_FAILURE(tapAndLeave(path, writing->sureButton));
    // The list is settled once it is on top and its pull-to-refresh header has stopped refreshing.
    ASSERT_TRUE(until([&] {
        return top<WaitCommentViewController>() == waiting &&
               !kit::PullRefreshControl::header(waiting->tableView())->isRefreshing();
    }));
    if (held()) {
        EXPECT_TRUE(listed(id));
    }

    proxy().release(path);
    // Passes once the commented record is gone and the list again holds records.
    ASSERT_TRUE(until([&] { return !listed(id) && waiting->recordList()->count() > 0; }));
}

// A payment or a cancel from the unpaid list, whose overlay and screen the customer leaves
// before the answer: the Mine tab beneath shows the balance and the unpaid count the server
// holds.
TEST_P(ScreenBeneathEndToEndTest, PayingOrCancellingShowsOnTheMineTab) {
    const QString confirm = QStringLiteral("user/order/confirm");
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_NO_FATAL_FAILURE(openMineTab());
    MyWalletView* wallet = mine()->myWalletView;
    // Two rounds, pay then cancel; each must take one order off the unpaid count.
    for (const bool pay : {true, false}) {
        SCOPED_TRACE(pay ? "pay" : "cancel");
        ASSERT_TRUE(mineSettled());
        const kit::Money balance = serverBalance();
        const int unpaid = demoUser().unread.value("orderCount").toInt();
        ASSERT_GE(unpaid, 1);
        ASSERT_EQ(wallet->aviableBalance_label->text(), balance.toString());
        ASSERT_EQ(mine()->items.at(MineViewController::Orders)->alerTitle(),
                  QString::number(unpaid));

        auto* orders = push(new WaitPayViewController);
        ASSERT_TRUE(until([&] { return orders->orderList()->count() == unpaid; }));
        auto* row = rowOf<WaitPayTableViewCell>(orders->tableView(), 0);
        ASSERT_NE(row, nullptr);
        // Only a payment takes money; a cancel takes a default Money.
        const kit::Money taken =
            pay ? kit::Money::fromText(row->dataModel()->balanceAmount) : kit::Money();
        proxy().setFault(confirm, GetParam());
        if (pay) {
            support::tap(row->sure_btn);
            PayView* overlay = orders->payView();
            support::type(overlay->password_tf, QStringLiteral("123456"));
            support::tap(overlay->sureBtn);
            clock->flush();
            ASSERT_TRUE(until([&] { return proxy().held(confirm) == 1; }));
            // The overlay is closed while its confirm request is held.
            support::tap(overlay->cancelBtn);
            clock->flush();
            ASSERT_TRUE(overlay->isClosed());
        } else {
            support::tap(row->cancel_btn);
            ASSERT_NO_FATAL_FAILURE(answerAlert(QStringLiteral("确定")));
            ASSERT_TRUE(until([&] { return proxy().held(confirm) == 1; }));
        }
        back();
        ASSERT_TRUE(mineSettled());
        if (held()) {
            EXPECT_EQ(wallet->aviableBalance_label->text(), balance.toString());
        }

        proxy().release(confirm);
        // Waits until the unpaid count drops by one and the balance by what was taken.
        ASSERT_TRUE(until([&] {
            return mine()->items.at(MineViewController::Orders)->alerTitle() ==
                       QString::number(unpaid - 1) &&
                   wallet->aviableBalance_label->text() == (balance - taken).toString();
        })) << wallet->aviableBalance_label->text().toStdString();
        EXPECT_EQ(serverBalance(), balance - taken);
    }
}

TEST_P(ScreenBeneathEndToEndTest, AWithdrawalShowsOnTheWalletPage) {
    // The card is bound in the store directly, skipping the binding form.
    bindCardOnTheServer();
    const kit::Money balance = serverBalance();
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_NO_FATAL_FAILURE(openMineTab());
    MyWalletView* wallet = mine()->myWalletView;
    ASSERT_TRUE(until([&] { return wallet->aviableBalance_label->text() == balance.toString(); }));
    chooseItem(MineViewController::Withdrawal);
    ASSERT_NE(cardRow(), nullptr);
    support::tap(cardRow()->commit_btn);
    ASSERT_TRUE(until([&] { return top<WithDrawalViewController>() != nullptr; }));
    auto* form = top<WithDrawalViewController>();
    support::type(form->editMoneyTF, QStringLiteral("100"));
    support::tap(form->send_code_btn);
    ASSERT_TRUE(until([&] { return form->send_code_btn->isCounting(); }));
    // The SMS code comes from the sandbox's config.
    support::type(form->codeTF, store().config().smsCode);
    ASSERT_NO_FATAL_FAILURE(tapAndLeave(kWithdraw, form->sure_btn));
    ASSERT_TRUE(mineSettled());
    // The wallet item shows the balance.
    chooseItem(MineViewController::Wallet);
    if (held()) {
        EXPECT_EQ(wallet->aviableBalance_label->text(), balance.toString());
    }

    proxy().release(kWithdraw);
    // Expected balance after withdrawing 100.
    const kit::Money left = balance - kit::Money::fromText(QStringLiteral("100"));
    ASSERT_TRUE(until([&] { return wallet->aviableBalance_label->text() == left.toString(); }))
        << wallet->aviableBalance_label->text().toStdString();
    EXPECT_EQ(serverBalance(), left);
}

INSTANTIATE_TEST_SUITE_P(HeldOrLate, ScreenBeneathEndToEndTest,
                         testing::Values(Fault::HoldRequest, Fault::HoldAnswer),
                         [](const testing::TestParamInfo<Fault>& info) {
                             // Gives the two runs readable names.
                             return info.param == Fault::HoldRequest ? "RequestHeld" : "AnswerLate";
                         });

// The answer of an add is lost after the server kept the address (or, in the second case, the
// address has gone from the server by the time the customer taps again): the second tap looks
// at the list first and adds only what is not there.
TEST_F(ChangesInFlightEndToEndTest, AnAddressAddedAfterALostAnswerIsOnTheServerOnce) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    auto* list = push(new ShippingAddressListViewController);
    ASSERT_TRUE(until([&] { return top<ShippingAddressListViewController>() == list; }));
    // Two rounds: the server keeps the address the lost answer was for, or that address is removed
    // before the retry.
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "the server kept it" : "gone from the server");
        const QString name = kept ? QStringLiteral("王五") : QStringLiteral("赵六");
        ASSERT_TRUE(until([&] {
            return list->dataSouceArray().size() == demoUser().addresses.size() &&
                   requestsOnTheirWay(QStringLiteral("user/userInfo/address/get")) == 0;
        }));
        const qsizetype before = list->dataSouceArray().size();
        // The count of adds the server has answered so far, to compare against after each tap.
        const int adds = proxy().answeredByServer(kAddressAdd);
        advance(2); // the last toast goes
        auto* form = newAddressForm(list, before, name);
        ASSERT_NE(form, nullptr);

        // The server acts on the add, but the app gets no answer and shows its lost-connection
        // message.
        proxy().setFault(kAddressAdd, Fault::DropAnswer);
        support::tap(form->sureButton);
        clock->flush();
        ASSERT_TRUE(untilShown(QStringLiteral("失去网络连接..."))) << shownList().toStdString();
        // The server added once, the form is still open, and one address has this name.
        EXPECT_EQ(proxy().answeredByServer(kAddressAdd), adds + 1);
        EXPECT_EQ(top<EditShippingAddressViewController>(), form);
        EXPECT_EQ(addressesNamed(name), 1);
        if (!kept) {
            std::lock_guard lock(store().mutex());
            // Removing the last stored address makes the server no longer hold it, so the retry
            // must add it again.
            store().user(kDemoPhone)->addresses.removeLast();
        }
        proxy().release(kAddressAdd);
        advance(2); // the network message goes

        support::tap(form->sureButton);
        clock->flush();
        ASSERT_TRUE(untilShown(QStringLiteral("地址添加成功"))) << shownList().toStdString();
        ASSERT_TRUE(until([&] { return top<ShippingAddressListViewController>() == list; }));
        // Kept: the retry sends no second add; gone: it sends one more.
        EXPECT_EQ(proxy().answeredByServer(kAddressAdd), adds + (kept ? 1 : 2));
        // Either way the server ends with exactly one address of this name.
        EXPECT_EQ(addressesNamed(name), 1);
        ASSERT_TRUE(until([&] { return list->dataSouceArray().size() == before + 1; }));
        EXPECT_EQ(list->dataSouceArray().last()->name, name);
    }
}

TEST_F(ChangesInFlightEndToEndTest, TheWithdrawalFormShowsTheServersBalanceAfterALostAnswer) {
    bindCardOnTheServer();
    const kit::Money balance = serverBalance();
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_NO_FATAL_FAILURE(openMineTab());
    chooseItem(MineViewController::Withdrawal);
    ASSERT_TRUE(until([&] { return cardRow() && cardRow()->commit_btn->isEnabled(); }));
    support::tap(cardRow()->commit_btn);
    ASSERT_TRUE(until([&] { return top<WithDrawalViewController>() != nullptr; }));
    auto* form = top<WithDrawalViewController>();
    ASSERT_EQ(form->moneyLabel->text(), balance.toString());
    support::type(form->editMoneyTF, QStringLiteral("100"));
    support::tap(form->send_code_btn);
    ASSERT_TRUE(until([&] { return form->send_code_btn->isCounting(); }));
    support::type(form->codeTF, store().config().smsCode);

    // The server takes the withdrawal, but its answer never reaches the app.
    proxy().setFault(kWithdraw, Fault::DropAnswer);
    support::tap(form->sure_btn);
    clock->flush();
    ASSERT_TRUE(untilShown(QStringLiteral("失去网络连接..."))) << shownList().toStdString();
    const kit::Money left = balance - kit::Money::fromText(QStringLiteral("100"));
    // The server took the 100 even though the app showed a failure.
    ASSERT_EQ(serverBalance(), left);
    ASSERT_TRUE(until([&] { return form->moneyLabel->text() == left.toString(); }))
        << form->moneyLabel->text().toStdString();
    // The form stays open without a result view, showing the server's new balance, and only one
    // withdrawal reached the server.
    EXPECT_EQ(top<WithDrawalViewController>(), form);
    EXPECT_EQ(form->resultView(), nullptr);
    EXPECT_EQ(proxy().answeredByServer(kWithdraw), 1);
}

} // namespace
