#include "SqliteDb.h"

#include <sqlite3.h>

namespace sandbox {

SqliteDb::SqliteDb(const QString& file) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        const std::string why = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw StoreError("cannot open " + file.toStdString() + ": " + why);
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Another connection writing is waited for; a write never takes long.
    sqlite3_busy_timeout(m_db, 10000);
}

SqliteDb::~SqliteDb() {
    for (auto& [sql, statement] : m_statements)
        sqlite3_finalize(statement);
    sqlite3_close(m_db);
}

void SqliteDb::fail(const char* what) const {
    throw StoreError(std::string(what) + ": " + sqlite3_errmsg(m_db));
}

void SqliteDb::exec(const char* sql) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sql);
}

SqliteDb::Statement SqliteDb::prepare(const char* sql) {
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
            SQLITE_OK)
            fail(sql);
        it = m_statements.emplace(sql, statement).first;
    }
    return Statement(*this, it->second);
}

qint64 SqliteDb::changes() const {
    return sqlite3_changes64(m_db);
}

SqliteDb::Statement::Statement(SqliteDb& db, sqlite3_stmt* statement)
    : m_db(db)
    , m_statement(statement) {}

SqliteDb::Statement::~Statement() {
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

SqliteDb::Statement& SqliteDb::Statement::bind(int i, const QString& text) {
    return bind(i, text.toUtf8());
}

SqliteDb::Statement& SqliteDb::Statement::bind(int i, const QByteArray& bytes) {
    if (sqlite3_bind_text(m_statement, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        m_db.fail("bind");
    return *this;
}

SqliteDb::Statement& SqliteDb::Statement::bind(int i, qint64 number) {
    if (sqlite3_bind_int64(m_statement, i, number) != SQLITE_OK)
        m_db.fail("bind");
    return *this;
}

SqliteDb::Statement& SqliteDb::Statement::bindNull(int i) {
    if (sqlite3_bind_null(m_statement, i) != SQLITE_OK)
        m_db.fail("bind");
    return *this;
}

bool SqliteDb::Statement::next() {
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_db.fail(sqlite3_sql(m_statement));
}

void SqliteDb::Statement::run() {
    while (next()) {
    }
}

QString SqliteDb::Statement::text(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_statement, column));
}

QByteArray SqliteDb::Statement::bytes(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QByteArray(data, sqlite3_column_bytes(m_statement, column));
}

qint64 SqliteDb::Statement::number(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

bool SqliteDb::Statement::isNull(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

} // namespace sandbox
