/*
 * Fills the seven text fields from a record's JSON, each falling back to the empty text when the
 * key is missing.
 */
#include "wallet/comments/CommentRecordModel.h"

#include "kit/data/JsonRead.h"

void CommentRecordModel::readFromDic(const QJsonObject& dic) {
    const QString empty;
    pic = stringOrDefault(dic, QStringLiteral("pic"), empty);
    mchName = stringOrDefault(dic, QStringLiteral("mchName"), empty);
    consumeTime = stringOrDefault(dic, QStringLiteral("consumeTime"), empty);
    content = stringOrDefault(dic, QStringLiteral("content"), empty);
    // The JSON key is "id" and is stored as commentId.
    commentId = stringOrDefault(dic, QStringLiteral("id"), empty);
    mchCode = stringOrDefault(dic, QStringLiteral("mchCode"), empty);
    userId = stringOrDefault(dic, QStringLiteral("userId"), empty);
}
