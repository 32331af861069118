#pragma once

#include <QHashFunctions>
#include <QMetaType>

#include <compare>

namespace kit {

// A position in a sectioned list: section and row (tables) or item (collections).
struct IndexPath {
    int section = 0;
    int row = 0;

    int item() const { return row; }

    static IndexPath indexPathForRow(int row, int section) { return {section, row}; }
    static IndexPath indexPathForItem(int item, int section) { return {section, item}; }

    bool isValid() const { return section >= 0 && row >= 0; }
    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

inline size_t qHash(const IndexPath& path, size_t seed = 0) {
    return qHashMulti(seed, path.section, path.row);
}

} // namespace kit

Q_DECLARE_METATYPE(kit::IndexPath)
