#pragma once

#include "ui/BaseModel.h"

#include <QList>
#include <QString>

#include <memory>

// One news item, of the banner and of the list alike.
class InformationBannerModel : public BaseModel {
public:
    static std::shared_ptr<InformationBannerModel> modelWithDic(const QJsonObject& dic);
    void readFromDic(const QJsonObject& dic) override;

    QString cover;
    QString createTime;
    QString detailUrl;
    QString informationId;
    QString mark;
    QString title;
};

using InformationList = QList<std::shared_ptr<InformationBannerModel>>;
