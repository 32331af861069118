#pragma once

#include "kit/data/JsonRead.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

// What the merchant list and the merchant detail answers share: the same texts under the same
// keys, and picture lists.
namespace MerchantFields {

// The twelve merchant texts, each by stringOrDefault with the empty text as fallback.
template <class Model> void readTexts(Model& model, const QJsonObject& dic) {
    const QString none;
    model.address = stringOrDefault(dic, QStringLiteral("address"), none);
    model.code = stringOrDefault(dic, QStringLiteral("code"), none);
    model.desc = stringOrDefault(dic, QStringLiteral("desc"), none);
    model.highQuality = stringOrDefault(dic, QStringLiteral("highQuality"), none);
    model.longitude = stringOrDefault(dic, QStringLiteral("longitude"), none);
    model.name = stringOrDefault(dic, QStringLiteral("name"), none);
    model.phone = stringOrDefault(dic, QStringLiteral("phone"), none);
    model.pic = stringOrDefault(dic, QStringLiteral("pic"), none);
    model.latitude = stringOrDefault(dic, QStringLiteral("latitude"), none);
    model.recommend = stringOrDefault(dic, QStringLiteral("recommend"), none);
    model.trade = stringOrDefault(dic, QStringLiteral("trade"), none);
    model.keyword = stringOrDefault(dic, QStringLiteral("keyword"), none);
}

// Only text elements are picture addresses; anything else would show as a broken picture.
inline QStringList pictureAddresses(const QJsonArray& array) {
    QStringList texts;
    for (const QJsonValue& value : array) {
        if (value.isString())
            texts.append(value.toString());
    }
    return texts;
}

} // namespace MerchantFields
