#pragma once

#include "DemoUser.h"

#include <vector>

namespace sandbox {

class SqliteDb;
class StoreFolder;

// The tables of the store file: made at the first start, from the state file of an earlier
// version when there is one, and given the demo accounts added to the demo data since.
class StoreSchema {
public:
    // Inside a writing transaction; throws StoreError.
    static void make(SqliteDb& db, const StoreFolder& folder,
                     const std::vector<DemoUser>& demoUsers);
};

} // namespace sandbox
