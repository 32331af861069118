/*
 * Reads one comment from its JSON object, taking every field as text through stringOrDefault with
 * "0" as the fallback.
 */
#include "discovery/merchant/BussessComment.h"

#include "kit/data/JsonRead.h"

std::shared_ptr<BussessComment> BussessComment::modelWithDic(const QJsonObject& dic) {
    return modelWithDicAs<BussessComment>(dic);
}

void BussessComment::readFromDic(const QJsonObject& dic) {
    // Every field shares this fallback, content included, so a fallen-back content is shown and
    // measured as "0" rather than as nothing.
    const QString zero = QStringLiteral("0");
    commentId = stringOrDefault(dic, QStringLiteral("commentId"), zero);
    consumeTime = stringOrDefault(dic, QStringLiteral("consumeTime"), zero);
    createTime = stringOrDefault(dic, QStringLiteral("createTime"), zero);
    mchCode = stringOrDefault(dic, QStringLiteral("mchCode"), zero);
    mchName = stringOrDefault(dic, QStringLiteral("mchName"), zero);
    pic = stringOrDefault(dic, QStringLiteral("pic"), zero);
    content = stringOrDefault(dic, QStringLiteral("content"), zero);
    userId = stringOrDefault(dic, QStringLiteral("userId"), zero);
    userNickName = stringOrDefault(dic, QStringLiteral("userNickName"), zero);
}
