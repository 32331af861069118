/*
 * Logs the demo account in through the login screen and uses its wallet from the Mine tab. It
 * pages through three record lists, binds a card, withdraws 100 with the sandbox's code and finds
 * the withdrawal as the newest record. `SetUp` starts logged out and calls `keepDemoAccount` after
 * the base setup, and `TearDown` calls `putBackDemoAccount` first. `stored` reads the expected
 * totals from the sandbox store under its mutex. `pageToTheEnd` counts the list's network answers
 * so that each pull is matched with its own reply.
 */
#include "EndToEndFixture.h"

#include "DemoStore.h"

#include "account/mine/MineViewController.h"
#include "kit/lists/CollectionView.h"
#include "kit/lists/PullRefreshControl.h"
#include "kit/text/TextField.h"
#include "session/QVBUserInfo.h"
#include "support/CardForm.h"
#include "ui/HomeVerticalBtn.h"
#include "ui/MyWalletTableViewCell.h"
#include "ui/RoundedBox.h"
#include "ui/SmsCountdownButton.h"
#include "ui/WalletButton.h"
#include "wallet/bankcard/BingdingCardViewController.h"
#include "wallet/menu/MyWalletView.h"
#include "wallet/records/MyWallectCollectionViewCell.h"
#include "wallet/records/MyWalletDetailViewController.h"
#include "wallet/result/MoView.h"
#include "wallet/withdrawal/MyWithDrawalView.h"
#include "wallet/withdrawal/WithDrawalResultView.h"
#include "wallet/withdrawal/WithDrawalTableViewCell.h"
#include "wallet/withdrawal/WithDrawalViewController.h"

#include <QJsonArray>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

// The demo account logs in through the login screen and uses its wallet from the Mine tab.
class WalletEndToEndTest : public EndToEndTest {
protected:
    void SetUp() override {
        startLoggedOut();
        EndToEndTest::SetUp();
        keepDemoAccount();
    }
    void TearDown() override {
        putBackDemoAccount();
        EndToEndTest::TearDown();
    }

    // Takes a pointer to one of `DemoUser`'s arrays and returns its size for the demo phone,
    // holding the store's mutex while reading.
    qsizetype stored(QJsonArray sandbox::DemoUser::*list) {
        std::lock_guard lock(store().mutex());
        return (store().user(kDemoPhone)->*list).size();
    }

    // Scrolls to the last record and pulls up, as a finger does.
    void pullUp(MyWalletDetailViewController* records) {
        // Moving to the maximum offset first, then pausing briefly, puts the grid at its end so
        // that the upward drag of 300 triggers the footer's load.
        kit::CollectionView* grid = records->collectionView;
        grid->setContentOffset(grid->maximumContentOffset());
        advance(0.1);
        drag(grid->viewport(), -300);
    }

    // Opens the records of a row of the wallet page and pulls up until a page brings nothing.
    void pageToTheEnd(int row, qsizetype expected) {
        // The first page shows at most `pageSize` records. For example, with a page size of 10 and
        // 23 records it shows 10, and `pulls` is 23 / 10 + 1 = 3: the counts become 20, then 23,
        // and the third pull finds the end with 23 still.
        constexpr int pageSize = MyWalletDetailViewController::kPageSize;
        chooseItem(MineViewController::Wallet);
        auto* cell = rowOf<MyWalletTableViewCell>(mine()->myWalletView->tableview, row);
        ASSERT_NE(cell, nullptr);
        support::tap(cell);
        ASSERT_TRUE(until([&] { return top<MyWalletDetailViewController>() != nullptr; }));
        auto* records = top<MyWalletDetailViewController>();
        kit::CollectionView* grid = records->collectionView;
        const auto count = [&] { return grid->numberOfItemsInSection(0); };
        // The list counts as loaded once it has items and its header has stopped refreshing.
        ASSERT_TRUE(until([&] {
            const auto* header = kit::PullRefreshControl::header(grid);
            return count() > 0 && header && !header->isRefreshing();
        })) << shownList().toStdString();
        EXPECT_EQ(count(), std::min<qsizetype>(expected, pageSize));
        const auto* footer = kit::PullRefreshControl::footer(grid);
        ASSERT_NE(footer, nullptr);

        // Each answer of the list as it comes back, however soon after the pull that is.
        int answers = 0;
        const QString path = MyWalletDetailViewController::pathForType(records->selectType());
        const QMetaObject::Connection counting =
            QObject::connect(kit::HttpTransport::sharedManager(), &QNetworkAccessManager::finished,
                             grid, [&](QNetworkReply* reply) {
                                 if (reply->url().path().endsWith(path))
                                     ++answers;
                             });
        // One pull per further page, and one more that finds the end.
        const qsizetype pulls = expected / pageSize + 1;
        for (int pull = 1; pull <= pulls; ++pull) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", pull " << pull);
            const int before = count();
            pullUp(records);
            // Waiting for the pull's own answer as well as the footer means a footer that has not
            // yet started refreshing cannot pass the check early.
            ASSERT_TRUE(until([&] { return answers == pull && !footer->isRefreshing(); }))
                << answers << " answers";
            EXPECT_EQ(count(), std::min<qsizetype>(expected, before + pageSize));
        }
        // Disconnected before `answers` goes out of scope and before the screen is popped.
        QObject::disconnect(counting);
        EXPECT_EQ(count(), expected) << row;
        back();
        ASSERT_TRUE(until([&] { return mineOnTop(); }));
    }
};

} // namespace

// Rows 0, 1 and 2 of the wallet page are expected to list the feedback, consumption and withdrawal
// records.
TEST_F(WalletEndToEndTest, RecordsBindingAndAWithdrawalOfOneHundred) {
    ASSERT_NO_FATAL_FAILURE(logInThroughTheLoginScreen(kDemoPhone, QStringLiteral("123456")));
    ASSERT_NO_FATAL_FAILURE(openMineTab());
    // The Mine tab opens on its wallet page, filled from the user information it asks for.
    ASSERT_EQ(mine()->selectedItem(), MineViewController::Wallet);
    MyWalletView* wallet = mine()->myWalletView;
    ASSERT_NE(wallet, nullptr);
    ASSERT_TRUE(until([&] { return wallet->aviableBalance_label->text() == "860.50"; }))
        << shownList().toStdString();
    EXPECT_EQ(wallet->totalExpectAmount_label->text(), "358.40"); // 312.80 + 45.60

    pageToTheEnd(0, stored(&sandbox::DemoUser::feedback));
    pageToTheEnd(1, stored(&sandbox::DemoUser::consumption));
    pageToTheEnd(2, stored(&sandbox::DemoUser::withdrawals));

    // No card yet: the withdrawal page's box leads to the binding form.
    chooseItem(MineViewController::Withdrawal);
    ASSERT_EQ(mine()->currentPage(), mine()->myWithDrawalView);
    // With no card bound, the box shows the plain card label and tapping it opens the binding
    // form.
    ASSERT_NE(cardRow(), nullptr);
    EXPECT_EQ(cardRow()->card_label->text(), "银行卡");
    support::tap(cardRow()->cardView);
    ASSERT_TRUE(until([&] { return top<BingdingCardViewController>() != nullptr; }));
    auto* binding = top<BingdingCardViewController>();
    support::fillCardForm(binding, {.cardNumber = QStringLiteral("6222021234567890123"),
                                    .name = QStringLiteral("张三"),
                                    .phone = kDemoPhone});
    support::tap(binding->sureBtn);
    ASSERT_TRUE(until([&] { return mineOnTop(); })) << shownList().toStdString();
    {
        std::lock_guard lock(store().mutex());
        EXPECT_EQ(store().user(kDemoPhone)->profile.value("bankAccount").toString(),
                  "6222021234567890123");
    }
    // Back on the tab, its refresh of the user brings the bound card to the page.
    ASSERT_TRUE(until([&] {
        // The bound card is shown by its first four and last three digits, with stars in between.
        return cardRow() && cardRow()->card_label->text() == "6222 **** **** **** 123";
    })) << shownList().toStdString();

    // A withdrawal of 100 with the code the sandbox sends.
    support::tap(cardRow()->commit_btn);
    ASSERT_TRUE(until([&] { return top<WithDrawalViewController>() != nullptr; }));
    auto* form = top<WithDrawalViewController>();
    EXPECT_EQ(form->moneyLabel->text(), "860.50");
    support::type(form->editMoneyTF, QStringLiteral("100"));
    support::tap(form->send_code_btn);
    // The countdown shows that the code was sent, and the sandbox's configured code is typed only
    // after that.
    ASSERT_TRUE(until([&] { return form->send_code_btn->isCounting(); }));
    support::type(form->codeTF, store().config().smsCode);
    support::tap(form->sure_btn);
    ASSERT_TRUE(until([&] { return form->resultView() != nullptr; })) << shownList().toStdString();
    // The result animation has finished when `isWaitingState()` gives 0, and it must then have
    // drawn its tick.
    ASSERT_TRUE(until([&] { return form->resultView()->anmintionView->isWaitingState() == 0; }));
    EXPECT_NE(form->resultView()->anmintionView->tickLayer(), nullptr);
    support::tap(form->resultView()->sure_btn);
    ASSERT_TRUE(until([&] { return mineOnTop(); }));

    // The withdrawal is the first record now, waiting for review.
    chooseItem(MineViewController::Wallet);
    // Row 2 opens the withdrawal records. `page() > 1` shows that the first page has been loaded.
    auto* cell = rowOf<MyWalletTableViewCell>(mine()->myWalletView->tableview, 2);
    ASSERT_NE(cell, nullptr);
    support::tap(cell);
    ASSERT_TRUE(until([&] { return top<MyWalletDetailViewController>() != nullptr; }));
    auto* records = top<MyWalletDetailViewController>();
    ASSERT_TRUE(until([&] {
        return records->collectionView->numberOfItemsInSection(0) > 0 && records->page() > 1;
    }));
    // Row 0 holds the newest record, which is expected to be the withdrawal still waiting for
    // review.
    auto* first = static_cast<MyWallectCollectionViewCell*>(
        records->collectionView->cellForItemAtIndexPath({0, 0}));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->stauts_label->text(), "待审核");
    EXPECT_TRUE(first->detail_label->text().endsWith("提现100.00元"));
}
