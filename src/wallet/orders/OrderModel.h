#pragma once

#include "ui/BaseModel.h"

#include <QList>
#include <QString>

#include <memory>

// One order at a merchant, an element of "user/order/get"'s "data"."data". Every field is the
// server's text; amounts are read exactly only where they are shown.
class OrderModel : public BaseModel {
public:
    static std::shared_ptr<OrderModel> modelWithDic(const QJsonObject& dic);
    void readFromDic(const QJsonObject& dic) override;

    QString orderId;
    QString totalAmount;
    QString balanceAmount;
    QString cashAmount;
    QString pic;
    QString tranTime;
    QString mchCode;
    QString mchName;
    QString channel;
    QString state;

    // The order's total, and how it was paid when the balance or cash part is not zero:
    // "订单金额40.00元(账户扣款8.00元+现金32.00元)".
    QString amountText() const;

    enum class StateStyle { Grey, Accent };
    struct StateLook {
        QString word;
        StateStyle style = StateStyle::Grey;
    };
    // The word and style of the status label. A state the app does not know gets a neutral word
    // in grey, so a reused row never keeps the state of the order it showed before.
    StateLook stateLook() const;
    static StateLook stateLookOf(const QString& state);
};

using OrderList = QList<std::shared_ptr<OrderModel>>;
