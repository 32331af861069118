/*
 * Reads one address from a JSON object, taking each field as a string with an empty default. It
 * also compares two addresses field by field and joins the region names for display. The list
 * screen uses modelWithDic to turn each element of "data" into a model.
 */
#include "wallet/addresses/ShippingAddressModel.h"

#include "kit/data/JsonRead.h"

#include <QStringList>

std::shared_ptr<ShippingAddressModel> ShippingAddressModel::modelWithDic(const QJsonObject& dic) {
    return modelWithDicAs<ShippingAddressModel>(dic);
}

void ShippingAddressModel::readFromDic(const QJsonObject& dic) {
    const QString empty;
    // A missing key gives an empty string, so no field is ever left unset.
    addressId = stringOrDefault(dic, QStringLiteral("id"), empty);
    addressDetail = stringOrDefault(dic, QStringLiteral("addressDetail"), empty);
    name = stringOrDefault(dic, QStringLiteral("name"), empty);
    phone = stringOrDefault(dic, QStringLiteral("phone"), empty);
    address = stringOrDefault(dic, QStringLiteral("address"), empty);
    province = stringOrDefault(dic, QStringLiteral("province"), empty);
    defaultFlag = stringOrDefault(dic, QStringLiteral("defaultFlag"), empty);
    zipCode = stringOrDefault(dic, QStringLiteral("zipCode"), empty);
    city = stringOrDefault(dic, QStringLiteral("city"), empty);
    zone = stringOrDefault(dic, QStringLiteral("zone"), empty);
    createTime = stringOrDefault(dic, QStringLiteral("createTime"), empty);
    modifyTime = stringOrDefault(dic, QStringLiteral("modifyTime"), empty);
}

bool ShippingAddressModel::isSameAddressAs(const ShippingAddressModel& other) const {
    // Seven fields, in the same order on both sides; addressDetail, the identifier, the default
    // flag and the times take no part.
    const auto fields = [](const ShippingAddressModel& a) {
        return QStringList{a.name, a.province, a.city, a.zone, a.address, a.zipCode, a.phone};
    };
    const QStringList mine = fields(*this);
    const QStringList theirs = fields(other);
    for (qsizetype i = 0; i < mine.size(); ++i) {
        // "Li " and "Li" compare equal; inner blanks and case still count.
        if (mine.at(i).trimmed() != theirs.at(i).trimmed())
            return false;
    }
    return true;
}

QString ShippingAddressModel::regionText(const QString& province, const QString& city,
                                         const QString& zone) {
    QStringList names;
    // Empty names are left out: province "A", an empty city and zone "C" give "A C". A name of
    // blanks only is kept.
    for (const QString& name : {province, city, zone}) {
        if (!name.isEmpty())
            names.append(name);
    }
    return names.join(QLatin1Char(' '));
}
