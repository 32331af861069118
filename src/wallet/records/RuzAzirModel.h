#pragma once

#include "ui/BaseModel.h"

#include <QString>

// A cashback credited by the service. Every field is text; the amount falls back to "0".
class RuzAzirModel : public BaseModel {
public:
    QString ruzazirId;
    QString tranTime;
    QString amount;

    static std::shared_ptr<RuzAzirModel> modelWithDic(const QJsonObject& dic) {
        return modelWithDicAs<RuzAzirModel>(dic);
    }
    void readFromDic(const QJsonObject& dic) override;
};
