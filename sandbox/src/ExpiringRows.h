#pragma once

#include <QtGlobal>

namespace sandbox {

class SqliteDb;

// Tables a client fills at will (codes asked for, upload tokens) keep a bounded number of rows.
class ExpiringRows {
public:
    // A piece of SQL written in the code: made at compile time only, so no text from outside can
    // become part of a statement through it.
    class Sql {
    public:
        consteval Sql(const char* text)
            : m_text(text) {}
        const char* text() const { return m_text; }

    private:
        const char* m_text;
    };

    // Deletes the rows of table that meet condition (every row when it is empty) except the
    // `most` newest, newest by expiry and then by row id. Through an index of table by expiry
    // (for condition, a partial one), newest first, the walk is of at most the kept rows.
    static void keepNewest(SqliteDb& db, Sql table, Sql condition, qint64 most);
};

} // namespace sandbox
