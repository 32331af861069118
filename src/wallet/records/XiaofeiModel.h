#pragma once

#include "ui/BaseModel.h"

#include <QString>

// A consumption at a merchant: the order total, the part paid from the balance and the part paid
// in cash. Every field is text; amounts fall back to "0", the rest to the empty text.
class XiaofeiModel : public BaseModel {
public:
    QString orderId;
    QString totalAmount;
    QString balanceAmount;
    QString cashAmount;
    QString pic;
    QString tranTime;
    QString mchCode;
    QString mchName;

    static std::shared_ptr<XiaofeiModel> modelWithDic(const QJsonObject& dic) {
        return modelWithDicAs<XiaofeiModel>(dic);
    }
    void readFromDic(const QJsonObject& dic) override;
};
