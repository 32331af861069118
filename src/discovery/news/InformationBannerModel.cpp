/*
 * Reads one news item from a JSON object into text fields, with every missing key left empty.
 */
#include "discovery/news/InformationBannerModel.h"

#include "kit/data/JsonRead.h"

std::shared_ptr<InformationBannerModel>
InformationBannerModel::modelWithDic(const QJsonObject& dic) {
    return modelWithDicAs<InformationBannerModel>(dic);
}

void InformationBannerModel::readFromDic(const QJsonObject& dic) {
    cover = stringOrDefault(dic, QStringLiteral("cover"), QString());
    createTime = stringOrDefault(dic, QStringLiteral("createTime"), QString());
    detailUrl = stringOrDefault(dic, QStringLiteral("detailUrl"), QString());
    // The item's id arrives under the key "id" and is stored as informationId.
    informationId = stringOrDefault(dic, QStringLiteral("id"), QString());
    mark = stringOrDefault(dic, QStringLiteral("mark"), QString());
    title = stringOrDefault(dic, QStringLiteral("title"), QString());
}
