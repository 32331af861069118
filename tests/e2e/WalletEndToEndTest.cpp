#include "EndToEndFixture.h"

#include "DemoStore.h"

#include "kit/CardNumberField.h"
#include "kit/CollectionView.h"
#include "kit/TextField.h"
#include "net/HttpClient.h"
#include "net/TextDigest.h"
#include "session/QVBUserInfo.h"
#include "ui/SmsCountdownButton.h"
#include "wallet/WalletButton.h"
#include "wallet/bankcard/BingdingCardViewController.h"
#include "wallet/menu/MyWalletTableViewCell.h"
#include "wallet/menu/MyWalletView.h"
#include "wallet/records/MyWallectCollectionViewCell.h"
#include "wallet/records/MyWalletDetailViewController.h"
#include "wallet/result/MoView.h"
#include "wallet/withdrawal/MyWithDrawalView.h"
#include "wallet/withdrawal/WithDrawalResultView.h"
#include "wallet/withdrawal/WithDrawalTableViewCell.h"
#include "wallet/withdrawal/WithDrawalViewController.h"

#include "wallet/RoundedBox.h"

#include <QJsonArray>
#include <QLabel>

namespace {

const QString kPhone = QStringLiteral("13800138000");

// The Mine tab's wallet and withdrawal pages, one above the other, as a pushed screen.
class WalletPages : public kit::ViewController {
public:
    WalletPages() {
        wallet = new MyWalletView(this);
        wallet->setGeometry(0, 0, 375, 360);
        withdrawal = new MyWithDrawalView(this);
        withdrawal->setGeometry(0, 360, 375, 307);
    }
    MyWalletView* wallet = nullptr;
    MyWithDrawalView* withdrawal = nullptr;
};

class WalletEndToEndTest : public EndToEndTest {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        std::lock_guard lock(store().mutex());
        m_saved = *store().user(kPhone);
    }
    // The demo account goes back as it was for the tests that follow.
    void TearDown() override {
        {
            std::lock_guard lock(store().mutex());
            *store().user(kPhone) = m_saved;
        }
        *QVBUserInfo::shareUserInfos() = QVBUserInfo();
        EndToEndTest::TearDown();
    }

    void logIn() {
        bool done = false;
        HttpClient::POST(
            nullptr, QStringLiteral("user/login"),
            {{QStringLiteral("phone"), kPhone},
             {QStringLiteral("password"), passwordDigest(QStringLiteral("123456"))},
             {QStringLiteral("deviceType"), QStringLiteral("ios")},
             {QStringLiteral("deviceToken"), QStringLiteral("00")}},
            [&](const kit::HttpOperation&, const QJsonValue& response) {
                if (HttpClient::isSuccessResponse(response)) {
                    QVBUserInfo* session = QVBUserInfo::shareUserInfos();
                    session->setUserinfoWithdic(response.toObject().value("data").toObject());
                    session->setCurrentLogined(true);
                }
                done = true;
            },
            [&](const kit::HttpOperation&, const kit::HttpError&) { done = true; });
        ASSERT_TRUE(until([&] { return done; }));
        ASSERT_TRUE(QVBUserInfo::shareUserInfos()->currentLogined());
    }

    qsizetype stored(QJsonArray sandbox::DemoUser::*list) {
        std::lock_guard lock(store().mutex());
        return (store().user(kPhone)->*list).size();
    }

    // Opens the records of a wallet row and pulls up until a page adds nothing.
    void pageToTheEnd(int row, qsizetype expected) {
        auto* cell = qobject_cast<MyWalletTableViewCell*>(
            pages->wallet->tableview->cellForRowAtIndexPath({0, row}));
        ASSERT_NE(cell, nullptr);
        support::tap(cell);
        ASSERT_TRUE(until([&] { return top<MyWalletDetailViewController>() != nullptr; }));
        auto* records = top<MyWalletDetailViewController>();
        ASSERT_TRUE(until([&] { return records->collectionView->numberOfItemsInSection(0) > 0; }))
            << shownList().toStdString();
        for (int pull = 0; pull < 10; ++pull) {
            const int before = records->collectionView->numberOfItemsInSection(0);
            const int page = records->page();
            records->ruzazirRequestIsHeader(false);
            records->xiaofeiRequestIsHeader(false);
            records->TixianRequestIsHeader(false);
            until(
                [&] {
                    return records->collectionView->numberOfItemsInSection(0) > before ||
                           records->page() != page;
                },
                1500);
            if (records->collectionView->numberOfItemsInSection(0) == before)
                break;
        }
        EXPECT_EQ(records->collectionView->numberOfItemsInSection(0), expected) << row;
        back();
    }

    WalletPages* pages = nullptr;

private:
    sandbox::DemoUser m_saved;
};

} // namespace

TEST_F(WalletEndToEndTest, RecordsBindingAndAWithdrawalOfOneHundred) {
    logIn();
    pages = push(new WalletPages);
    pages->wallet->updataInfo();
    pages->withdrawal->updataInfo();
    EXPECT_EQ(pages->wallet->aviableBalance_label->text(), "860.50");
    EXPECT_EQ(pages->wallet->totalExpectAmount_label->text(), "358.40"); // 312.80 + 45.60

    pageToTheEnd(0, stored(&sandbox::DemoUser::feedback));
    pageToTheEnd(1, stored(&sandbox::DemoUser::consumption));
    pageToTheEnd(2, stored(&sandbox::DemoUser::withdrawals));

    // No card yet: the box leads to the binding form.
    auto row = [&] {
        return qobject_cast<WithDrawalTableViewCell*>(
            pages->withdrawal->tableView->cellForRowAtIndexPath({0, 0}));
    };
    ASSERT_NE(row(), nullptr);
    EXPECT_EQ(row()->card_label->text(), "银行卡");
    support::tap(row()->cardView);
    ASSERT_TRUE(until([&] { return top<BingdingCardViewController>() != nullptr; }));
    auto* binding = top<BingdingCardViewController>();
    support::type(binding->bankCardNu, QStringLiteral("6222021234567890123"));
    binding->banLabelBtn();
    binding->provincesBtn();
    binding->nameTF->setFocus();
    clock->flush();
    support::type(binding->nameTF, QStringLiteral("张三"));
    support::type(binding->phoneTF, kPhone);
    support::type(binding->idCardNUTF, QStringLiteral("11010519491231002X"));
    support::tap(binding->sureBtn);
    ASSERT_TRUE(until([&] { return root->topViewController() == pages; }))
        << shownList().toStdString();
    {
        std::lock_guard lock(store().mutex());
        EXPECT_EQ(store().user(kPhone)->profile.value("bankAccount").toString(),
                  "6222021234567890123");
    }
    pages->withdrawal->updataInfo();
    EXPECT_EQ(row()->card_label->text(), "6222 **** **** **** 123");

    // A withdrawal of 100 with the code the sandbox sends.
    support::tap(row()->commit_btn);
    ASSERT_TRUE(until([&] { return top<WithDrawalViewController>() != nullptr; }));
    auto* form = top<WithDrawalViewController>();
    EXPECT_EQ(form->moneyLabel->text(), "860.50");
    support::type(form->editMoneyTF, QStringLiteral("100"));
    support::tap(form->send_code_btn);
    ASSERT_TRUE(until([&] { return form->send_code_btn->isCounting(); }));
    support::type(form->codeTF, store().config().smsCode);
    support::tap(form->sure_btn);
    ASSERT_TRUE(until([&] { return form->resultView() != nullptr; })) << shownList().toStdString();
    ASSERT_TRUE(until([&] { return form->resultView()->anmintionView->isWaitingState() == 0; }));
    EXPECT_NE(form->resultView()->anmintionView->tickLayer(), nullptr);
    support::tap(form->resultView()->sure_btn);
    ASSERT_TRUE(until([&] { return root->topViewController() == pages; }));

    // The withdrawal is the first record now, waiting for review.
    auto* cell = qobject_cast<MyWalletTableViewCell*>(
        pages->wallet->tableview->cellForRowAtIndexPath({0, 2}));
    support::tap(cell);
    ASSERT_TRUE(until([&] { return top<MyWalletDetailViewController>() != nullptr; }));
    auto* records = top<MyWalletDetailViewController>();
    ASSERT_TRUE(until([&] {
        return records->collectionView->numberOfItemsInSection(0) > 0 && records->page() > 1;
    }));
    auto* first = static_cast<MyWallectCollectionViewCell*>(
        records->collectionView->cellForItemAtIndexPath({0, 0}));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->stauts_label->text(), "待审核");
    EXPECT_TRUE(first->detail_label->text().endsWith("提现100.00元"));
}
