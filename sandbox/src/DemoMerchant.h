#pragma once

#include <QJsonObject>
#include <QString>

namespace sandbox {

// One merchant of the catalogue, with the fields that lists filter and sort on read once at
// load time, so a page never goes through the JSON of merchants it does not show.
struct DemoMerchant {
    QJsonObject json; // as in merchants.json
    QString code;
    QString city; // short form: "成都"
    QString trade;
    QString name;
    QString keyword;
    QString desc;
    QString address;
    double latitude = 0;
    double longitude = 0;
    QString latitudeText; // six decimals, as the server sends coordinates
    QString longitudeText;
    bool highQuality = false;
    bool recommend = false;
    int pictures = 0;
    int morePictures = 0;
    // The fields of a list item that do not depend on the request, written once as compact JSON
    // members without the braces: "code":"CD001","name":"…",…
    QByteArray listFields;

    static DemoMerchant fromJson(const QJsonObject& o);
};

} // namespace sandbox
