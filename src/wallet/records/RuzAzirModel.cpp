/*
 * Fills a cashback record's three text fields from a server dictionary; only the amount has a
 * non-empty default, "0".
 */
#include "wallet/records/RuzAzirModel.h"

#include "kit/data/JsonRead.h"

void RuzAzirModel::readFromDic(const QJsonObject& dic) {
    ruzazirId = stringOrDefault(dic, QStringLiteral("id"), QString());
    tranTime = stringOrDefault(dic, QStringLiteral("tranTime"), QString());
    amount = stringOrDefault(dic, QStringLiteral("amount"), QStringLiteral("0"));
}
