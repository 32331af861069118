/*
 * Reads an order from a server object into text fields and turns them into display text: the
 * amount line, and the state's word and style. Amounts stay strings until amountText parses them
 * as money, so storing them loses no precision.
 */
#include "wallet/orders/OrderModel.h"

#include "kit/core/Money.h"
#include "kit/data/JsonRead.h"
#include "session/QVBUserInfo.h"

std::shared_ptr<OrderModel> OrderModel::modelWithDic(const QJsonObject& dic) {
    return modelWithDicAs<OrderModel>(dic);
}

void OrderModel::readFromDic(const QJsonObject& dic) {
    const QString empty;
    // Each missing key becomes an empty string, so every field is defined after a read, even from
    // a partial object.
    orderId = stringOrDefault(dic, QStringLiteral("orderId"), empty);
    totalAmount = stringOrDefault(dic, QStringLiteral("totalAmount"), empty);
    balanceAmount = stringOrDefault(dic, QStringLiteral("balanceAmount"), empty);
    cashAmount = stringOrDefault(dic, QStringLiteral("cashAmount"), empty);
    pic = stringOrDefault(dic, QStringLiteral("pic"), empty);
    tranTime = stringOrDefault(dic, QStringLiteral("tranTime"), empty);
    mchCode = stringOrDefault(dic, QStringLiteral("mchCode"), empty);
    mchName = stringOrDefault(dic, QStringLiteral("mchName"), empty);
    channel = stringOrDefault(dic, QStringLiteral("channel"), empty);
    state = stringOrDefault(dic, QStringLiteral("state"), empty);
}

QString OrderModel::amountText() const {
    const kit::Money total = kit::Money::fromText(totalAmount);
    const kit::Money balance = kit::Money::fromText(balanceAmount);
    const kit::Money cash = kit::Money::fromText(cashAmount);
    const QString head = QStringLiteral("订单金额%1元").arg(total.toString());
    // Which parts show depends on which of balance and cash are non-zero: balance only, cash only,
    // both, or neither, the last giving the total alone. With total 40, balance 8 and cash 32, the
    // both branch below is taken.
    if (!balance.isZero() && cash.isZero())
        return head + QStringLiteral("(账户扣除金额%1元)").arg(balance.toString());
    if (balance.isZero() && !cash.isZero())
        return head + QStringLiteral("(现金%1元)").arg(cash.toString());
    if (!balance.isZero() && !cash.isZero())
        return head +
               QStringLiteral("(账户扣款%1元+现金%2元)").arg(balance.toString(), cash.toString());
    return head;
}

OrderModel::StateLook OrderModel::stateLook() const {
    return stateLookOf(state);
}

OrderModel::StateLook OrderModel::stateLookOf(const QString& state) {
    // Only the leading integer of the state text counts. Any value outside 0 to 5 falls to the
    // unknown word in grey.
    switch (QVBUserInfo::leadingInteger(state)) {
    case 0:
        return {QStringLiteral("未支付"), StateStyle::Grey};
    case 1:
        return {QStringLiteral("已完成"), StateStyle::Accent};
    case 2:
        return {QStringLiteral("已累计"), StateStyle::Accent};
    case 3:
        return {QStringLiteral("已冻结"), StateStyle::Grey};
    case 4:
        return {QStringLiteral("人工审核"), StateStyle::Accent};
    case 5:
        return {QStringLiteral("已取消"), StateStyle::Grey};
    default:
        return {QStringLiteral("状态未知"), StateStyle::Grey};
    }
}
