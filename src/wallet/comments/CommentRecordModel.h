#pragma once

#include "ui/BaseModel.h"

#include <QString>

// A consumption at a merchant as the comment lists give it: waiting for a comment, or with the
// user's own comment.
class CommentRecordModel : public BaseModel {
public:
    void readFromDic(const QJsonObject& dic) override;

    QString pic;
    QString mchName;
    QString consumeTime;
    QString content;
    // The record's "id", sent back as "id" when commenting.
    QString commentId;
    QString mchCode;
    QString userId;
};
