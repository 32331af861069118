#pragma once

#include "DemoUser.h"

#include <QString>

#include <vector>

namespace sandbox {

class SqliteDb;
class StoreFolder;

// The tables of the store file: made at the first start, from the state file of an earlier
// version when there is one, and given the demo accounts added to the demo data since.
class StoreSchema {
public:
    // The format this sandbox writes and reads; a store of another is not touched.
    static constexpr int format = 1;

    // Inside a writing transaction; throws StoreError.
    static void make(SqliteDb& db, const StoreFolder& folder,
                     const std::vector<DemoUser>& demoUsers);

    // Whether the tables are there; throws StoreError.
    static bool isMade(SqliteDb& db);
    // Why the file of `db` is no store this sandbox may use, with what to do about it; empty
    // for its own store or a file without tables. `file` names it. Throws StoreError.
    static QString problem(SqliteDb& db, const QString& file);
};

} // namespace sandbox
