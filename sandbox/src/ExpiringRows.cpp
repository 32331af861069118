/*
 * Trims a table to its newest rows with one DELETE built only from compile-time SQL.
 */
#include "ExpiringRows.h"

#include "SqliteDb.h"

#include <string>

namespace sandbox {

void ExpiringRows::keepNewest(SqliteDb& db, Sql table, Sql condition, qint64 most) {
    // An empty condition adds no WHERE.
    const std::string where =
        *condition.text() ? std::string(" WHERE ") + condition.text() : std::string();
    // LIMIT -1 means no limit, so OFFSET skips the `most` newest rows: with 5 rows and most 3, two
    // are deleted.
    const std::string sql = std::string("DELETE FROM ") + table.text() +
                            " WHERE rowid IN (SELECT rowid FROM " + table.text() + where +
                            " ORDER BY expiry DESC, rowid DESC LIMIT -1 OFFSET ?)";
    db.prepare(sql.c_str()).bind(1, most).run();
}

} // namespace sandbox
