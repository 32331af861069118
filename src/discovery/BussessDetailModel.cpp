/*
 * Fills a merchant detail record from a JSON object: every text field falls back to an empty
 * string when absent, the two picture lists keep only text elements, and the coordinates stay text
 * until latitudeValue or longitudeValue parse them. modelWithDic only forwards to the shared
 * modelWithDicAs helper with this type.
 */
#include "discovery/BussessDetailModel.h"

#include "session/JsonRead.h"

#include <QJsonArray>

namespace {

// Only text elements are picture addresses; anything else would show as a broken picture.
QStringList textsOf(const QJsonArray& array) {
    QStringList texts;
    for (const QJsonValue& value : array) {
        if (value.isString())
            texts.append(value.toString());
    }
    return texts;
}

// A missing key or a value that is not an array gives an empty list; ["a", 3, "b"] gives ["a",
// "b"].
QStringList listAt(const QJsonObject& dic, const QString& key) {
    const QJsonValue value = dic.value(key);
    return value.isArray() ? textsOf(value.toArray()) : QStringList();
}

// Surrounding spaces are ignored, so " 31.2 " gives 31.2; empty or non-numeric text gives 0.0,
// which cannot be told apart from a real zero.
double degrees(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

std::shared_ptr<BussessDetailModel> BussessDetailModel::modelWithDic(const QJsonObject& dic) {
    return modelWithDicAs<BussessDetailModel>(dic);
}

void BussessDetailModel::readFromDic(const QJsonObject& dic) {
    const QString none;
    address = stringOrDefault(dic, QStringLiteral("address"), none);
    code = stringOrDefault(dic, QStringLiteral("code"), none);
    desc = stringOrDefault(dic, QStringLiteral("desc"), none);
    highQuality = stringOrDefault(dic, QStringLiteral("highQuality"), none);
    longitude = stringOrDefault(dic, QStringLiteral("longitude"), none);
    name = stringOrDefault(dic, QStringLiteral("name"), none);
    phone = stringOrDefault(dic, QStringLiteral("phone"), none);
    pic = stringOrDefault(dic, QStringLiteral("pic"), none);
    latitude = stringOrDefault(dic, QStringLiteral("latitude"), none);
    recommend = stringOrDefault(dic, QStringLiteral("recommend"), none);
    trade = stringOrDefault(dic, QStringLiteral("trade"), none);
    keyword = stringOrDefault(dic, QStringLiteral("keyword"), none);
    slidePic = listAt(dic, QStringLiteral("slidePic"));
    morePic = listAt(dic, QStringLiteral("morePic"));
}

double BussessDetailModel::latitudeValue() const {
    return degrees(latitude);
}

double BussessDetailModel::longitudeValue() const {
    return degrees(longitude);
}
