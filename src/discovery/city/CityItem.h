#pragma once

#include <QString>
#include <QVariant>

#include <memory>

// One city as a button of the city list's groups shows it.
class CityItem {
public:
    CityItem() = default;
    explicit CityItem(const QVariant& titleName);

    static std::shared_ptr<CityItem> initWithTitleName(const QVariant& titleName);

    QString titleName;
};
