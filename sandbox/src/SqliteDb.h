#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace sandbox {

// What the store could not do (a full disk, a file it may not write, a broken file): the
// transaction is rolled back and the request answered as not done.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& what, bool tooLarge = false)
        : std::runtime_error(what)
        , m_tooLarge(tooLarge) {}
    // A write failed at the file-size limit.
    bool tooLarge() const { return m_tooLarge; }

private:
    bool m_tooLarge;
};

// One SQLite connection with its prepared statements kept for reuse. Used by one thread at a
// time.
class SqliteDb {
public:
    class Statement;

    // Read: no writes, but SQLite makes the log and index files of a store in WAL mode that
    // lacks them. ReadAsIs: reads the file alone, creating nothing, for a file no process has
    // open.
    enum class Mode { Write, Read, ReadAsIs };

    // Opens (and, to write, creates) the database file; throws StoreError.
    explicit SqliteDb(const QString& file, Mode mode = Mode::Write);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Runs statements without results; throws StoreError.
    void exec(const char* sql);
    // The statement of `sql`, prepared once per connection, reset and unbound.
    Statement prepare(const char* sql);
    qint64 changes() const;

private:
    [[noreturn]] void fail(const char* what) const;
    // The errno of the last failed call on the log or, without one, the store file.
    int lastFileError() const;

    QString m_file;
    sqlite3* m_db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> m_statements;
    friend class Statement;
};

class SqliteDb::Statement {
public:
    Statement(SqliteDb& db, sqlite3_stmt* statement);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1.
    Statement& bind(int i, const QString& text);
    Statement& bind(int i, const QByteArray& bytes);
    Statement& bind(int i, qint64 number);
    Statement& bindNull(int i);
    // True while there is a row; throws StoreError.
    bool next();
    // Runs a statement that gives no row.
    void run();

    QString text(int column) const;
    QByteArray bytes(int column) const;
    qint64 number(int column) const;
    bool isNull(int column) const;

private:
    SqliteDb& m_db;
    sqlite3_stmt* m_statement;
};

} // namespace sandbox
