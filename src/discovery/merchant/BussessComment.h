#pragma once

#include "ui/BaseModel.h"

#include <QString>

#include <memory>

// One customer's comment on a merchant, an element of "mch/comment"'s "data"."data".
class BussessComment : public BaseModel {
public:
    static std::shared_ptr<BussessComment> modelWithDic(const QJsonObject& dic);
    void readFromDic(const QJsonObject& dic) override;

    QString commentId;
    QString consumeTime;
    QString createTime;
    QString mchCode;
    QString mchName;
    QString pic;
    QString content;
    QString userId;
    QString userNickName;
};

using BussessCommentList = QList<std::shared_ptr<BussessComment>>;
