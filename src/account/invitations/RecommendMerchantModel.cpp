/*
 * Fills one merchant filter entry's code and name from a JSON object, with null strings as
 * fallbacks.
 */
#include "account/invitations/RecommendMerchantModel.h"

#include "kit/data/JsonRead.h"

void RecommendMerchantModel::readFromDic(const QJsonObject& dic) {
    mchCode = stringOrDefault(dic, QStringLiteral("mchCode"), QString());
    mchName = stringOrDefault(dic, QStringLiteral("mchName"), QString());
}
