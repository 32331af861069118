#pragma once

#include <QString>

// Hears of the city the user picked on the city list.
class CityListViewDelegate {
public:
    virtual ~CityListViewDelegate() = default;
    virtual void didClickedWithCityName(const QString& cityName) = 0;
};
