#pragma once

#include "DemoUser.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace sandbox {

class SqliteDb;

// One transaction on one connection, known to the thread that runs it. The accounts it loads
// are kept here and written back, those that changed, when it commits.
class StoreTransaction {
public:
    // Thrown in a reading attempt at its first change: the work runs again as the writer.
    struct NeedsWrite {};

    struct Loaded {
        std::optional<DemoUser> user; // empty: no such account
        QByteArray record;            // as read, to write back only what changed
    };

    // `owner` tells the transactions of one store from those of another on the same thread.
    StoreTransaction(const void* owner, SqliteDb& db, bool writing);
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    // The transaction of `owner` running on this thread, or null.
    static StoreTransaction* running(const void* owner);

    // Throws NeedsWrite in a reading attempt.
    void needWrite() const;
    // Writes the accounts changed so far; throws StoreError.
    void writeBack();
    // Writes back what changed, commits and prints the lines announced; throws StoreError.
    void commit();

    SqliteDb& db;
    const bool writing;
    bool direct = false;
    bool changed = false;
    QHash<QString, Loaded> users;
    QStringList lines;

private:
    const void* m_owner;
    bool m_committed = false;
    static thread_local StoreTransaction* t_current;
};

} // namespace sandbox
