/*
 * Wraps one SQLite connection. Mode chooses the open flags, and every failed call ends in fail(),
 * which throws StoreError with SQLite's message plus the system's reason for I/O errors. Prepared
 * statements are cached by SQL text for the connection's life and handed out as Statement objects.
 * A Statement resets and unbinds its statement when destroyed, so the cached one is ready for the
 * next prepare of the same text.
 */
#include "SqliteDb.h"

#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace sandbox {

SqliteDb::SqliteDb(const QString& file, Mode mode)
    : m_file(file) {
    int flags =
        (mode == Mode::Write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) |
        SQLITE_OPEN_NOMUTEX;
    QByteArray name = file.toUtf8();
    if (mode == Mode::ReadAsIs) {
        flags |= SQLITE_OPEN_URI;
        // A file URI with immutable=1 makes SQLite read without locking and without looking for
        // log files; the URI needs an absolute path.
        name = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toEncoded() + "?immutable=1";
    }
    if (sqlite3_open_v2(name.constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 may return a handle even when it fails, and that handle must still be
        // closed; a null handle means allocation failed.
        const std::string why = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw StoreError("cannot open " + file.toStdString() + ": " + why);
    }
    // Extended codes keep the detailed I/O reason in sqlite3_errcode; fail() masks it back to the
    // primary code.
    sqlite3_extended_result_codes(m_db, 1);
    // Another connection writing is waited for; a write never takes long.
    sqlite3_busy_timeout(m_db, 10000);
}

SqliteDb::~SqliteDb() {
    // Statements are finalized before the close, since sqlite3_close refuses to close a connection
    // with unfinalized statements.
    for (auto& [sql, statement] : m_statements)
        sqlite3_finalize(statement);
    sqlite3_close(m_db);
}

int SqliteDb::lastFileError() const {
    // The log's own record of its last failure first: the process's errno has moved on by the
    // time SQLite reports it.
    int error = 0;
    sqlite3_file* log = nullptr;
    // SQLITE_FCNTL_JOURNAL_POINTER yields the log's file handle, whose own last errno is asked
    // through its methods.
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK &&
        log && log->pMethods)
        log->pMethods->xFileControl(log, SQLITE_FCNTL_LAST_ERRNO, &error);
    if (error == 0)
        sqlite3_file_control(m_db, "main", SQLITE_FCNTL_LAST_ERRNO, &error);
    return error;
}

void SqliteDb::fail(const char* what) const {
    // SQLite says "disk I/O error" for any failed write; the system's reason tells a full disk
    // from a file-size limit.
    const int code = sqlite3_errcode(m_db) & 0xff;
    const bool io = code == SQLITE_IOERR || code == SQLITE_FULL || code == SQLITE_CANTOPEN;
    const int systemError = io ? lastFileError() : 0;
    std::string why = sqlite3_errmsg(m_db);
    if (systemError == EFBIG)
        why += " (file too large)";
    else if (systemError != 0)
        why += " (" + std::string(std::strerror(systemError)) + ")";
    // The flag lets the caller tell a file-size limit apart from other failures.
    throw StoreError(m_file.toStdString() + ": " + what + ": " + why, systemError == EFBIG);
}

void SqliteDb::exec(const char* sql) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sql);
}

SqliteDb::Statement SqliteDb::prepare(const char* sql) {
    // Keyed by the SQL text, so each distinct text is prepared once per connection; PERSISTENT
    // tells SQLite the statement will be reused many times.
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
    // Resetting when the Statement goes releases its hold on the database and readies the cached
    // statement; clearing bindings keeps old values out of the next use.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

SqliteDb::Statement& SqliteDb::Statement::bind(int i, const QString& text) {
    return bind(i, text.toUtf8());
}

SqliteDb::Statement& SqliteDb::Statement::bind(int i, const QByteArray& bytes) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because the QString overload passes a
    // temporary that is gone after the call.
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
    // fail() never returns, so nothing follows it.
    m_db.fail(sqlite3_sql(m_statement));
}

void SqliteDb::Statement::run() {
    while (next()) {
    }
}

QString SqliteDb::Statement::text(int column) const {
    // The text pointer is fetched before the size, so the size is that of the UTF-8 form; a NULL
    // column gives an empty string.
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
