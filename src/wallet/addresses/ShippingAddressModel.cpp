#include "wallet/addresses/ShippingAddressModel.h"

#include "kit/data/JsonRead.h"

#include <QStringList>

std::shared_ptr<ShippingAddressModel> ShippingAddressModel::modelWithDic(const QJsonObject& dic) {
    return modelWithDicAs<ShippingAddressModel>(dic);
}

void ShippingAddressModel::readFromDic(const QJsonObject& dic) {
    const QString empty;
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

QString ShippingAddressModel::regionText(const QString& province, const QString& city,
                                         const QString& zone) {
    QStringList names;
    for (const QString& name : {province, city, zone}) {
        if (!name.isEmpty())
            names.append(name);
    }
    return names.join(QLatin1Char(' '));
}
