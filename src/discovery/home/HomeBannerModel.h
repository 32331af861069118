#pragma once

#include "ui/BaseModel.h"

#include <QString>
#include <QStringList>

#include <memory>

// A merchant as the home tab lists it (banner, default list, search results); handed on to the
// merchant detail screen when it is tapped.
class HomeBannerModel : public BaseModel {
public:
    static std::shared_ptr<HomeBannerModel> modelWithDic(const QJsonObject& dic);
    void readFromDic(const QJsonObject& dic) override;

    bool isHighQuality() const { return highQuality == QStringLiteral("1"); }

    QString address;
    QString code;
    QString desc;
    QString highQuality;
    QString keyword;
    QString latitude;
    QString longitude;
    QString name;
    QString phone;
    QString pic;
    QString recommend;
    // Picture addresses; a merchant sent without a list gets one empty address, so the banner
    // still has an item to show its placeholder on.
    QStringList slidePic;
    QString trade;
    QString distance;
    // Set by the home screen for merchants that came from a search.
    bool isSearchResult = false;
};
