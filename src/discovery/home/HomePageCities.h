#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The home screen's city rules: the located name as the list asks for it, and the recent cities.
namespace HomePageCities {

constexpr int kMaxRecentCities = 3;

// Every "市" taken out ("重庆市" → "重庆").
QString locatedCityName(const QString& city);

// The recent cities after a choice: a name already there trades places with the first entry; a
// new one goes in front and the list keeps at most three. None stored gives the one name.
QStringList commonlyUsedCityAfterChoosing(const std::optional<QStringList>& stored,
                                          const QString& chosen);

// The recent cities as stored on this device, and storing them after a choice.
QStringList recentCities();
void rememberChosenCity(const QString& chosen);

// The hot cities of the city list, in order.
QStringList hotCities();

} // namespace HomePageCities
