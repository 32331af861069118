/*
 * Reads a home-page merchant entry from a JSON object: the same text fields as the detail record
 * plus distance, each falling back to an empty string when absent, and slidePic kept to its text
 * elements.
 */
#include "discovery/HomeBannerModel.h"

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

} // namespace

std::shared_ptr<HomeBannerModel> HomeBannerModel::modelWithDic(const QJsonObject& dic) {
    return modelWithDicAs<HomeBannerModel>(dic);
}

void HomeBannerModel::readFromDic(const QJsonObject& dic) {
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
    const QJsonValue slides = dic.value(QStringLiteral("slidePic"));
    // A missing or non-array slidePic gives a list with one empty address rather than an empty
    // list: {} gives [""] while {"slidePic": []} gives [], so the two cases differ in size.
    slidePic = slides.isArray() ? textsOf(slides.toArray()) : QStringList{QString()};
    trade = stringOrDefault(dic, QStringLiteral("trade"), none);
    keyword = stringOrDefault(dic, QStringLiteral("keyword"), none);
    distance = stringOrDefault(dic, QStringLiteral("distance"), none);
}
