/*
 * Fills a merchant's detail from its JSON object: the text fields through MerchantFields, and the
 * two picture lists. The position texts are turned into numbers only when asked.
 */
#include "discovery/merchant/BussessDetailModel.h"

#include "discovery/merchant/MerchantFields.h"

namespace {

QStringList listAt(const QJsonObject& dic, const QString& key) {
    const QJsonValue value = dic.value(key);
    // A key that is missing or is not an array gives an empty list, which the banner row then
    // treats as having no photos.
    return value.isArray() ? MerchantFields::pictureAddresses(value.toArray()) : QStringList();
}

// Surrounding spaces are dropped, and text that is not a number, such as "abc", gives 0.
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
    MerchantFields::readTexts(*this, dic);
    slidePic = listAt(dic, QStringLiteral("slidePic"));
    morePic = listAt(dic, QStringLiteral("morePic"));
}

double BussessDetailModel::latitudeValue() const {
    return degrees(latitude);
}

double BussessDetailModel::longitudeValue() const {
    return degrees(longitude);
}
