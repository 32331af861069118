/*
 * Fills a merchant consumption record from a server dictionary, reading each of its eight keys as
 * text through stringOrDefault.
 */
#include "wallet/records/XiaofeiModel.h"

#include "kit/data/JsonRead.h"

void XiaofeiModel::readFromDic(const QJsonObject& dic) {
    // The identifier is read from "orderId", whereas the cashback and withdrawal records read
    // theirs from "id".
    orderId = stringOrDefault(dic, QStringLiteral("orderId"), QString());
    // Only the three amounts fall back to "0"; the picture, time and merchant fields fall back to
    // empty text.
    totalAmount = stringOrDefault(dic, QStringLiteral("totalAmount"), QStringLiteral("0"));
    balanceAmount = stringOrDefault(dic, QStringLiteral("balanceAmount"), QStringLiteral("0"));
    cashAmount = stringOrDefault(dic, QStringLiteral("cashAmount"), QStringLiteral("0"));
    pic = stringOrDefault(dic, QStringLiteral("pic"), QString());
    tranTime = stringOrDefault(dic, QStringLiteral("tranTime"), QString());
    mchCode = stringOrDefault(dic, QStringLiteral("mchCode"), QString());
    mchName = stringOrDefault(dic, QStringLiteral("mchName"), QString());
}
