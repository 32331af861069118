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
    using std::runtime_error::runtime_error;
};

// One SQLite connection with its prepared statements kept for reuse. Used by one thread at a
// time.
class SqliteDb {
public:
    class Statement;

    // Opens (and creates) the database file; throws StoreError.
    explicit SqliteDb(const QString& file);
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
