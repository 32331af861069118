/*
 * Unit-tests the order model built by modelWithDic from a JSON object, together with the two order
 * row cells fed with it. The tests cover how the amount text is composed, how fields become texts,
 * how states map to a word and a style, and how rows show and report their model. No window or
 * server is used: the cells are made with newCell and owned by unique_ptr.
 */
#include "wallet/orders/OrderModel.h"
#include "ui/Colors.h"
#include "ui/WalletButton.h"
#include "wallet/orders/CancelOrderTableViewCell.h"
#include "wallet/orders/OrderStateLabel.h"
#include "wallet/orders/WaitPayTableViewCell.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds an order from the three amounts only; each can be a string, a number or null.
std::shared_ptr<OrderModel> order(const QJsonValue& total, const QJsonValue& balance,
                                  const QJsonValue& cash) {
    return OrderModel::modelWithDic(
        {{"totalAmount", total}, {"balanceAmount", balance}, {"cashAmount", cash}});
}

TEST(OrderModelTest, AmountTextFollowsWhichPartsWerePaid) {
    struct Case {
        QJsonValue total, balance, cash;
        const char* text;
    };
    // The parts named depend on which amounts are above zero. Both give "账户扣款…+现金…", balance alone
    // gives "账户扣除金额…", cash alone gives "现金…", and neither gives the total alone. Every amount is
    // printed with two decimals. Empty, null or non-numeric values such as "abc" and "x" count as
    // zero, so a null total prints 0.00. JSON numbers work as well, for example 0.1 printed as
    // 0.10.
    const Case cases[] = {
        {"40.00", "8.00", "32.00", "订单金额40.00元(账户扣款8.00元+现金32.00元)"},
        {"40", "40", "0", "订单金额40.00元(账户扣除金额40.00元)"},
        {"40", "0.00", "40", "订单金额40.00元(现金40.00元)"},
        {"40", "0", "0", "订单金额40.00元"},
        {"40", "", QJsonValue::Null, "订单金额40.00元"},
        // Exact to the cent where single precision would print 1000000.00.
        {"1000000.01", "0.01", "1000000", "订单金额1000000.01元(账户扣款0.01元+现金1000000.00元)"},
        {99999999.99, 0.1, 0.2, "订单金额99999999.99元(账户扣款0.10元+现金0.20元)"},
        // Less than half a cent is no part at all.
        {"5", "0.004", "abc", "订单金额5.00元"},
        {QJsonValue::Null, "x", "", "订单金额0.00元"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(order(c.total, c.balance, c.cash)->amountText(), QString::fromUtf8(c.text))
            << c.text;
}

TEST(OrderModelTest, FieldsAreTextsWithEmptyFallback) {
    // A numeric orderId comes out as the text "123" and a numeric state as "5". A null pic gives
    // "", and an absent mchCode gives an empty string.
    const auto model = OrderModel::modelWithDic({{"orderId", 123},
                                                 {"pic", QJsonValue::Null},
                                                 {"tranTime", "2016-08-25 19:00:00"},
                                                 {"mchName", "小面"},
                                                 {"state", 5}});
    EXPECT_EQ(model->orderId, "123");
    EXPECT_EQ(model->pic, "");
    EXPECT_TRUE(model->mchCode.isEmpty());
    EXPECT_EQ(model->tranTime, "2016-08-25 19:00:00");
    EXPECT_EQ(model->state, "5");
}

TEST(OrderModelTest, StateWordsAndStyles) {
    using Style = OrderModel::StateStyle;
    struct Case {
        QString state;
        QString word;
        Style style;
    };
    // "1", "2" and "4" take the accent style, and every other state takes grey. An empty state
    // reads as unpaid, like "0". "5 " with a trailing space still reads as cancelled. Any state
    // without a word, such as "7" or "-1", reads "状态未知".
    const Case cases[] = {
        {"0", "未支付", Style::Grey},   {"", "未支付", Style::Grey},
        {"1", "已完成", Style::Accent}, {"2", "已累计", Style::Accent},
        {"3", "已冻结", Style::Grey},   {"4", "人工审核", Style::Accent},
        {"5", "已取消", Style::Grey},   {"5 ", "已取消", Style::Grey},
        {"7", "状态未知", Style::Grey}, {"-1", "状态未知", Style::Grey},
    };
    for (const Case& c : cases) {
        const OrderModel::StateLook look = OrderModel::stateLookOf(c.state);
        EXPECT_EQ(look.word, c.word) << c.state.toStdString();
        EXPECT_EQ(look.style, c.style) << c.state.toStdString();
    }
}

TEST(OrderRowsTest, ARowShowsOnlyTheOrderItWasGiven) {
    std::unique_ptr<CancelOrderTableViewCell> cell(CancelOrderTableViewCell::newCell());
    cell->resize(375, CancelOrderTableViewCell::kRowHeight);
    auto completed = OrderModel::modelWithDic({{"state", "1"}, {"mchName", "甲"}});
    cell->setDataModel(completed);
    EXPECT_EQ(cell->statusLabel->text(), "已完成");
    EXPECT_EQ(cell->statusLabel->color(), ui::accentColor());
    // A reused row with an order in a state of no known word must not keep "已完成".
    cell->prepareForReuse();
    cell->setDataModel(OrderModel::modelWithDic({{"state", "9"}, {"mchName", "乙"}}));
    EXPECT_EQ(cell->statusLabel->text(), "状态未知");
    EXPECT_EQ(cell->statusLabel->color(), ui::secondaryTextColor());
    EXPECT_EQ(cell->nameLabel->text(), "乙");
}

TEST(OrderRowsTest, UnpaidRowReportsItsOwnOrder) {
    std::unique_ptr<WaitPayTableViewCell> cell(WaitPayTableViewCell::newCell());
    cell->resize(375, WaitPayTableViewCell::kRowHeight);
    std::shared_ptr<OrderModel> paid, cancelled;
    // The callbacks capture by reference and record the shared_ptr the row passes back, so the
    // test can compare it with the model that was set.
    cell->setPayAction([&](const std::shared_ptr<OrderModel>& o) { paid = o; });
    cell->setCancelAction([&](const std::shared_ptr<OrderModel>& o) { cancelled = o; });
    // Clicking before any model is set must not call the pay action.
    cell->sure_btn->click(); // no order yet: nothing to report
    EXPECT_FALSE(paid);
    auto first = OrderModel::modelWithDic({{"orderId", "A"}, {"totalAmount", "1"}});
    cell->setDataModel(first);
    EXPECT_EQ(cell->detail_label->text(), "订单金额1.00元");
    cell->sure_btn->click();
    cell->cancel_btn->click();
    // Both buttons hand back the very model the row was given, not a copy.
    EXPECT_EQ(paid, first);
    EXPECT_EQ(cancelled, first);
}

} // namespace
