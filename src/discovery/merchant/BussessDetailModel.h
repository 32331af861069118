#pragma once

#include "ui/BaseModel.h"

#include <QString>
#include <QStringList>

#include <memory>

// One merchant's detail as "mch/get" gives it.
class BussessDetailModel : public BaseModel {
public:
    static std::shared_ptr<BussessDetailModel> modelWithDic(const QJsonObject& dic);
    void readFromDic(const QJsonObject& dic) override;

    // The position in degrees, 0 when the text holds no number.
    double latitudeValue() const;
    double longitudeValue() const;

    QString address;
    QString code;
    QString desc;
    QString highQuality;
    QString longitude;
    QString name;
    QString phone;
    QString pic;
    QString latitude;
    QString recommend;
    QString trade;
    QString keyword;
    QStringList slidePic;
    QStringList morePic;
};
