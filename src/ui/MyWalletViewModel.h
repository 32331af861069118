#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

// One menu row of the Mine pages and the profile menu: its title, the name of its picture and
// its badge count (text; "0" hides the badge).
class MyWalletViewModel {
public:
    QString titel;
    QString image_name;
    QString count;

    // The values of "titel", "image_name" and "count", as they are.
    static std::shared_ptr<MyWalletViewModel> dataWithDic(const QVariantMap& dic);
};
