/*
 * Reads an invited merchant's profit record from a JSON object, field by field. A value that
 * stringOrDefault cannot take falls back to an empty string for the time and name, and to "0" for
 * the merchant code and the amounts.
 */
#include "wallet/records/InnitationModel.h"

#include "kit/data/JsonRead.h"

void InnitationModel::readFromDic(const QJsonObject& dic) {
    tranTime = stringOrDefault(dic, QStringLiteral("tranTime"), QString());
    mchCode = stringOrDefault(dic, QStringLiteral("mchCode"), QStringLiteral("0"));
    mchName = stringOrDefault(dic, QStringLiteral("mchName"), QString());
    tranAmount = stringOrDefault(dic, QStringLiteral("tranAmount"), QStringLiteral("0"));
    totalAmount = stringOrDefault(dic, QStringLiteral("totalAmount"), QStringLiteral("0"));
    totalqueryAmount =
        stringOrDefault(dic, QStringLiteral("totalqueryAmount"), QStringLiteral("0"));
}
