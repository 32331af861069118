#pragma once

#include "ui/BaseModel.h"

#include <QList>
#include <QString>

#include <memory>

// One shipping address, an element of "user/userInfo/address/get"'s "data".
class ShippingAddressModel : public BaseModel {
public:
    static std::shared_ptr<ShippingAddressModel> modelWithDic(const QJsonObject& dic);
    void readFromDic(const QJsonObject& dic) override;

    bool isDefault() const { return defaultFlag == QLatin1String("1"); }
    // The same recipient, region, street, postal code and phone, whatever the identifier, the
    // default flag and the times; blanks at either end of a field do not count.
    bool isSameAddressAs(const ShippingAddressModel& other) const;

    // Province, city and district as the region field shows them, one blank between the names
    // that are there: a city without districts gives "北京市 北京市", never a trailing blank.
    static QString regionText(const QString& province, const QString& city, const QString& zone);

    QString addressId;
    QString addressDetail;
    QString name;
    QString phone;
    QString address;
    QString province;
    QString defaultFlag;
    QString zipCode;
    QString city;
    QString zone;
    QString createTime;
    QString modifyTime;
};

using ShippingAddressList = QList<std::shared_ptr<ShippingAddressModel>>;
