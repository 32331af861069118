#pragma once

#include <QString>

// Hears of the industry chosen on the industry panel; empty texts stand for all industries.
class SortDelegate {
public:
    virtual ~SortDelegate() = default;
    virtual void selectSortWithSortName(const QString& sortName, const QString& sortId) {
        Q_UNUSED(sortName);
        Q_UNUSED(sortId);
    }
};
