#include "discovery/home/HomeBannerModel.h"

#include "discovery/merchant/MerchantFields.h"

std::shared_ptr<HomeBannerModel> HomeBannerModel::modelWithDic(const QJsonObject& dic) {
    return modelWithDicAs<HomeBannerModel>(dic);
}

void HomeBannerModel::readFromDic(const QJsonObject& dic) {
    MerchantFields::readTexts(*this, dic);
    // Anything but a list still gives the carousel one item, which shows its placeholder.
    const QJsonValue slides = dic.value(QStringLiteral("slidePic"));
    slidePic = slides.isArray() ? MerchantFields::pictureAddresses(slides.toArray())
                                : QStringList{QString()};
    distance = stringOrDefault(dic, QStringLiteral("distance"), QString());
}
