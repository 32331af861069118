/*
 * Fills a message from one JSON object of the server's reply, reading each of its five text fields
 * from its own key with an empty string as the default.
 */
#include "account/messages/MessafeModel.h"

#include "kit/data/JsonRead.h"

void MessafeModel::readFromDic(const QJsonObject& dic) {
    messageid = stringOrDefault(dic, QStringLiteral("id"), QString());
    title = stringOrDefault(dic, QStringLiteral("title"), QString());
    content = stringOrDefault(dic, QStringLiteral("content"), QString());
    createTime = stringOrDefault(dic, QStringLiteral("createTime"), QString());
    type = stringOrDefault(dic, QStringLiteral("type"), QString());
}
