#pragma once

#include "ui/BaseModel.h"

#include <QString>

// One entry of the invitation screen's merchant filter; an empty code stands for all merchants.
class RecommendMerchantModel : public BaseModel {
public:
    QString mchCode;
    QString mchName;

    static std::shared_ptr<RecommendMerchantModel> modelWithDic(const QJsonObject& dic) {
        return modelWithDicAs<RecommendMerchantModel>(dic);
    }
    void readFromDic(const QJsonObject& dic) override;
};
