#pragma once

#include "ui/BaseModel.h"

#include <QString>

// One industry of the service, as "mch/trades" lists it.
class SortModel : public BaseModel {
public:
    static std::shared_ptr<SortModel> modelWithDic(const QJsonObject& dic);
    void readFromDic(const QJsonObject& dic) override;

    // The first picture address of an "icon" text that may hold several, separated by commas,
    // spaces or tabs; empty when the text begins with a separator.
    static QString firstIconUrl(const QString& icon);

    QString sortId;
    QString name;
    QString icon;
};
