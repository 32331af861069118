/*
 * Builds an industry model from one JSON object, keeping only the first icon address.
 */
#include "discovery/home/SortModel.h"

#include "kit/data/JsonRead.h"

#include <QRegularExpression>

std::shared_ptr<SortModel> SortModel::modelWithDic(const QJsonObject& dic) {
    return modelWithDicAs<SortModel>(dic);
}

void SortModel::readFromDic(const QJsonObject& dic) {
    sortId = stringOrDefault(dic, QStringLiteral("id"), QString());
    name = stringOrDefault(dic, QStringLiteral("name"), QString());
    icon = firstIconUrl(stringOrDefault(dic, QStringLiteral("icon"), QString()));
}

QString SortModel::firstIconUrl(const QString& icon) {
    static const QRegularExpression separator(QStringLiteral("[ \\t]"));
    QString text = icon;
    // Commas become spaces first, so "a.png,b.png" splits on the space and yields "a.png".
    text.replace(QLatin1Char(','), QLatin1Char(' '));
    return text.split(separator).value(0);
}
