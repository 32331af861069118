#pragma once

#include "ui/BaseModel.h"

#include <QString>

// One service message to the user. Every field is text, empty when the server leaves it out.
class MessafeModel : public BaseModel {
public:
    QString messageid;
    QString title;
    QString content;
    QString createTime;
    QString type;

    static std::shared_ptr<MessafeModel> modelWithDic(const QJsonObject& dic) {
        return modelWithDicAs<MessafeModel>(dic);
    }
    void readFromDic(const QJsonObject& dic) override;
};
