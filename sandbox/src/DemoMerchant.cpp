/*
 * Builds a DemoMerchant from one catalogue object, keeping the object and extracting the filter
 * and sort fields. It writes coordinates with six decimals and prebuilds listFields.
 */
#include "DemoMerchant.h"

#include <QJsonDocument>

namespace sandbox {

DemoMerchant DemoMerchant::fromJson(const QJsonObject& o) {
    DemoMerchant m;
    m.json = o;
    m.code = o.value("code").toString();
    m.city = o.value("city").toString();
    m.trade = o.value("trade").toString();
    m.name = o.value("name").toString();
    m.keyword = o.value("keyword").toString();
    m.desc = o.value("desc").toString();
    m.address = o.value("address").toString();
    m.latitude = o.value("latitude").toDouble();
    m.longitude = o.value("longitude").toDouble();
    m.latitudeText = QString::number(m.latitude, 'f', 6);
    m.longitudeText = QString::number(m.longitude, 'f', 6);
    // Only the string "1" counts; the number 1 gives false, since toString on a number is empty.
    m.highQuality = o.value("highQuality").toString() == "1";
    m.recommend = o.value("recommend").toString() == "1";
    m.pictures = o.value("pictures").toInt();
    m.morePictures = o.value("morePictures").toInt();
    // A numeric latitude of 30.5 becomes "30.500000" here.
    QJsonObject fields{
        {"code", m.code}, {"latitude", m.latitudeText}, {"longitude", m.longitudeText}};
    for (const char* key :
         {"name", "address", "desc", "highQuality", "recommend", "keyword", "trade", "phone"})
        fields.insert(QLatin1String(key), o.value(QLatin1String(key)));
    // QJsonObject sorts its keys, so members come out alphabetically, and keys absent from the
    // merchant are left out.
    m.listFields = QJsonDocument(fields).toJson(QJsonDocument::Compact);
    // Drops the outer braces: {"code":"A"} becomes "code":"A".
    m.listFields = m.listFields.mid(1, m.listFields.size() - 2);
    return m;
}

} // namespace sandbox
