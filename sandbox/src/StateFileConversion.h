#pragma once

#include <QString>

namespace sandbox {

class SqliteDb;

// An earlier version kept everything in one JSON file of the data folder; its accounts, ids and
// merchant comments are taken over once, when the store is made, and the file left as it was.
class StateFileConversion {
public:
    // Throws StoreError.
    static void convert(SqliteDb& db, const QString& statePath);
};

} // namespace sandbox
