#include "discovery/home/HomePageCities.h"

namespace HomePageCities {

QString locatedCityName(const QString& city) {
    QString name = city;
    name.remove(QStringLiteral("市"));
    return name;
}

QStringList commonlyUsedCityAfterChoosing(const std::optional<QStringList>& stored,
                                          const QString& chosen) {
    if (!stored)
        return {chosen};
    QStringList cities = *stored;
    const qsizetype at = cities.indexOf(chosen);
    if (at >= 0) {
        cities.swapItemsAt(0, at);
        return cities;
    }
    cities.prepend(chosen);
    while (cities.size() > kMaxRecentCities)
        cities.removeLast();
    return cities;
}

QStringList hotCities() {
    return {QStringLiteral("成都"), QStringLiteral("重庆"), QStringLiteral("昆明"),
            QStringLiteral("德阳"), QStringLiteral("资阳")};
}

} // namespace HomePageCities
