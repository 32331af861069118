#pragma once

#include "ui/BaseModel.h"

#include <QString>

// A profit record of an invited merchant: the merchant's turnover and the user's share of it.
// Every field is text; amounts and the merchant code fall back to "0".
class InnitationModel : public BaseModel {
public:
    QString tranTime;
    QString mchCode;
    QString mchName;
    QString tranAmount;
    QString totalAmount;
    QString totalqueryAmount;

    static std::shared_ptr<InnitationModel> modelWithDic(const QJsonObject& dic) {
        return modelWithDicAs<InnitationModel>(dic);
    }
    void readFromDic(const QJsonObject& dic) override;
};
