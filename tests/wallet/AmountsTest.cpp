/*
 * Checks, on each phone screen size, that amounts of every length stay fully visible in record
 * cards, wallet sums, the withdrawal form, unpaid order rows and the payment view. The window is
 * sized from the test parameter. serveRecords installs a handler that fills page 1 with sixteen
 * records of growing amount length and answers every other page with an empty list. Each test
 * walks the sixteen lengths and asks showsWholeText about the label concerned.
 */
#include "WalletFixture.h"

#include "kit/lists/CollectionView.h"
#include "kit/text/TextField.h"
#include "support/PhoneScreens.h"
#include "support/TextPixels.h"
#include "wallet/menu/MyWalletView.h"
#include "wallet/orders/PayView.h"
#include "wallet/orders/WaitPayTableViewCell.h"
#include "wallet/orders/WaitPayViewController.h"
#include "wallet/records/MyWallectCollectionViewCell.h"
#include "wallet/records/MyWalletDetailViewController.h"
#include "wallet/withdrawal/WithDrawalViewController.h"

#include <QJsonDocument>
#include <QLabel>

namespace {

// An amount of so many whole digits, with its cents; the one of 16 digits is the largest amount
// that is read.
QString amount(int digits) {
    // digits 3 gives 987.99 and 15 gives 987654321098765.99; from 16 on, the fixed
    // 1000000000000000.00 is returned.
    if (digits >= 16)
        return QStringLiteral("1000000000000000.00");
    return QStringLiteral("987654321098765").left(digits) + QStringLiteral(".99");
}

// Every label that shows an amount shows all its digits, from 1 to 16 of them, on the narrow
// and the usual screen: the font shrinks, no digit is cut off or left out.
class AmountsTest : public WalletFixture, public ::testing::WithParamInterface<QSize> {
protected:
    // The window takes the parameterised screen size.
    QSize windowSize() const override { return GetParam(); }

    // Answers a list's page 1 with one record per number of digits, made by record.
    void serveRecords(const QString& path,
                      const std::function<QJsonObject(const QString&)>& record) {
        // The handler is called once per request; record is captured by value, so it stays valid
        // after serveRecords returns.
        peer->on(path, [record](const support::ApiPeer::Request& request) {
            QJsonArray list;
            // Any page other than 1 gets an empty list.
            if (request.form.value("pageNo") == "1")
                for (int digits = 1; digits <= 16; ++digits)
                    list.append(record(amount(digits)));
            support::ApiPeer::Reply reply;
            // The list is nested under data.data, with code "0" marking success.
            reply.body =
                QJsonDocument(QJsonObject{{"code", "0"}, {"data", QJsonObject{{"data", list}}}})
                    .toJson(QJsonDocument::Compact);
            return reply;
        });
    }
};

TEST_P(AmountsTest, RecordCardsShowEveryDigit) {
    const struct {
        int kind;
        const char* path;
        std::function<QJsonObject(const QString&)> record;
    } kinds[] = {
        {1, "user/wallet/feedback/get",
         [](const QString& a) {
             return QJsonObject{{"amount", a}, {"tranTime", "2016-08-28"}};
         }},
        {2, "user/wallet/consumRecord/get",
         [](const QString& a) {
             return QJsonObject{{"mchName", "小面私房菜"},
                                {"totalAmount", a},
                                {"balanceAmount", a},
                                {"cashAmount", a},
                                {"tranTime", "2016-08-28 19:00:00"}};
         }},
        {3, "user/wallet/withdraw/get",
         [](const QString& a) {
             return QJsonObject{
                 {"withdrawAmout", a}, {"state", "3"}, {"successTime", "2016-08-28 09:00:00"}};
         }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.path);
        serveRecords(kind.path, kind.record);
        auto* screen = new MyWalletDetailViewController;
        // The kind selects which of the three record endpoints the screen fetches, and it is set
        // before the push that triggers the fetch.
        screen->setSelectType(kind.kind);
        push(screen);
        ASSERT_TRUE(waitForRequests(kind.path, 1));
        kit::CollectionView* grid = screen->collectionView;
        ASSERT_EQ(grid->numberOfItemsInSection(0), 16);
        for (int i = 0; i < 16; ++i) {
            SCOPED_TRACE(i + 1);
            // Each card is scrolled into view and given time to lay out before its labels are
            // measured.
            grid->scrollToItemAtIndexPath({0, i});
            advance(0.5);
            auto* card =
                qobject_cast<MyWallectCollectionViewCell*>(grid->cellForItemAtIndexPath({0, i}));
            ASSERT_TRUE(card);
            // Index i holds the amount with i + 1 digits.
            EXPECT_TRUE(card->stauts_label->text().contains(amount(i + 1)));
            EXPECT_TRUE(support::showsWholeText(card->stauts_label));
            EXPECT_TRUE(support::showsWholeText(card->detail_label));
        }
        navigation->popViewControllerAnimated(false);
        advance(0.5);
    }
}

TEST_P(AmountsTest, TheWalletSumsShowEveryDigit) {
    auto* page = new MyWalletView(window->content());
    // The wallet page is laid out at the window's width and is not pushed as a screen. updataInfo
    // rereads the three session sums on each round.
    page->setGeometry(0, 0, window->width(), 400);
    page->show();
    for (int digits = 1; digits <= 16; ++digits) {
        SCOPED_TRACE(digits);
        session()->setAviableBalance(amount(digits));
        session()->setTotalExpectAmount(amount(digits));
        session()->setTotalConsumeAmount(amount(digits));
        page->updataInfo();
        for (QLabel* sum : {page->aviableBalance_label, page->totalExpectAmount_label,
                            page->totalConsumeAmount_label})
            EXPECT_TRUE(support::showsWholeText(sum)) << sum->objectName().toStdString();
    }
}

TEST_P(AmountsTest, TheWithdrawalFormShowsEveryDigitOfTheBalanceAndWhatArrives) {
    session()->setProvince(QStringLiteral("重庆市")); // the amount that arrives shows there
    for (int digits = 1; digits <= 16; ++digits) {
        SCOPED_TRACE(digits);
        session()->setAviableBalance(amount(digits));
        // After the balance is set, a new form is pushed for each length, then popped at the end
        // of the round.
        auto* form = push(new WithDrawalViewController);
        EXPECT_TRUE(support::showsWholeText(form->moneyLabel));
        // Entering the same amount fills the label for what arrives.
        form->editMoneyTF->setText(amount(digits));
        EXPECT_TRUE(support::showsWholeText(form->actualLabel));
        navigation->popViewControllerAnimated(false);
        advance(0.5);
    }
}

TEST_P(AmountsTest, UnpaidOrdersAndThePaymentShowEveryDigit) {
    serveRecords("user/order/get", [](const QString& a) {
        return QJsonObject{{"orderId", a},          {"totalAmount", a},
                           {"balanceAmount", a},    {"cashAmount", a},
                           {"mchName", "途安汽修"}, {"tranTime", "2016-08-24 19:03:00"},
                           {"state", "0"}};
    });
    auto* screen = push(new WaitPayViewController);
    ASSERT_TRUE(waitForRequests("user/order/get", 1));
    // Each row is scrolled to the top and its detail is checked. Then the payment view is opened
    // for that order and hidden again before the next row.
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i + 1);
        screen->tableView()->scrollToRowAtIndexPath({0, i}, kit::TableView::ScrollPosition::Top,
                                                    false);
        advance(0.1);
        auto* row =
            qobject_cast<WaitPayTableViewCell*>(screen->tableView()->cellForRowAtIndexPath({0, i}));
        ASSERT_TRUE(row);
        EXPECT_TRUE(support::showsWholeText(row->detail_label));
        screen->showPayView(row->dataModel());
        advance(0.5);
        EXPECT_TRUE(support::showsWholeText(screen->payView()->amountLabel));
        screen->payView()->hide();
    }
}

// There is one instantiation per size from phoneScreens, named by ScreenName.
INSTANTIATE_TEST_SUITE_P(EverySize, AmountsTest, support::phoneScreens(), support::ScreenName());

} // namespace
