#pragma once

#include "ui/BaseModel.h"

#include <QString>

// A withdrawal and its state (text; "0" waiting for review when the server leaves it out).
class TixianModel : public BaseModel {
public:
    QString tixianId;
    QString withdrawAmout;
    QString successTime;
    QString state;

    static std::shared_ptr<TixianModel> modelWithDic(const QJsonObject& dic) {
        return modelWithDicAs<TixianModel>(dic);
    }
    void readFromDic(const QJsonObject& dic) override;
};
