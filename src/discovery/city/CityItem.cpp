/*
 * Stores a city name converted from a QVariant to text, with a factory returning it in a
 * shared_ptr.
 */
#include "discovery/city/CityItem.h"

CityItem::CityItem(const QVariant& titleName)
    : titleName(titleName.toString()) {}

std::shared_ptr<CityItem> CityItem::initWithTitleName(const QVariant& titleName) {
    return std::make_shared<CityItem>(titleName);
}
