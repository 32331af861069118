/*
 * Holds the home screen's city helpers. The recent cities live under one user-defaults key:
 * rememberChosenCity reads them, passes them through commonlyUsedCityAfterChoosing, then writes
 * and synchronizes the result at once.
 */
#include "discovery/home/HomePageCities.h"

#include "kit/data/UserDefaults.h"

namespace HomePageCities {

namespace {
const QString kCommonlyUsedCity = QStringLiteral("CommonlyUsedCity");
}

QStringList recentCities() {
    return kit::UserDefaults::standardUserDefaults().objectForKey(kCommonlyUsedCity).toStringList();
}

void rememberChosenCity(const QString& chosen) {
    kit::UserDefaults& defaults = kit::UserDefaults::standardUserDefaults();
    const QVariant stored = defaults.objectForKey(kCommonlyUsedCity);
    std::optional<QStringList> recent;
    // A missing or non-list value counts as none, so only the chosen name gets stored.
    if (stored.typeId() == QMetaType::QVariantList || stored.typeId() == QMetaType::QStringList)
        recent = stored.toStringList();
    defaults.setObject(commonlyUsedCityAfterChoosing(recent, chosen), kCommonlyUsedCity);
    defaults.synchronize();
}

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
    // A known name swaps with the first and nothing is trimmed: 成都,重庆,昆明 choosing 昆明 gives
    // 昆明,重庆,成都.
    if (at >= 0) {
        cities.swapItemsAt(0, at);
        return cities;
    }
    cities.prepend(chosen);
    // A new name: 成都,重庆,昆明 choosing 资阳 gives 资阳,成都,重庆,昆明, trimmed to 资阳,成都,重庆.
    while (cities.size() > kMaxRecentCities)
        cities.removeLast();
    return cities;
}

QStringList hotCities() {
    return {QStringLiteral("成都"), QStringLiteral("重庆"), QStringLiteral("昆明"),
            QStringLiteral("德阳"), QStringLiteral("资阳")};
}

} // namespace HomePageCities
