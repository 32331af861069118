/*
 * Fills a withdrawal record from a server dictionary, reading every field as text; the amount and
 * the state default to "0", the identifier and the success time to empty text.
 */
#include "wallet/records/TixianModel.h"

#include "kit/data/JsonRead.h"

void TixianModel::readFromDic(const QJsonObject& dic) {
    tixianId = stringOrDefault(dic, QStringLiteral("id"), QString());
    withdrawAmout = stringOrDefault(dic, QStringLiteral("withdrawAmout"), QStringLiteral("0"));
    successTime = stringOrDefault(dic, QStringLiteral("successTime"), QString());
    state = stringOrDefault(dic, QStringLiteral("state"), QStringLiteral("0"));
}
