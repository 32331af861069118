/*
 * Binds a SQLite transaction to the thread that runs it, so code deeper in the call can find it
 * through running(). commit() writes back changed accounts, commits, then prints the queued lines;
 * destruction without a commit rolls back. A thread has at most one current transaction.
 */
#include "StoreTransaction.h"

#include "DemoAccounts.h"
#include "SqliteDb.h"

#include <QTextStream>

namespace sandbox {

// One per thread; the destructor resets it to null whether the transaction committed or rolled
// back.
thread_local StoreTransaction* StoreTransaction::t_current = nullptr;

StoreTransaction::StoreTransaction(const void* owner, SqliteDb& db, bool writing)
    : db(db)
    , writing(writing)
    , m_owner(owner) {
    Q_ASSERT(!t_current);
    // IMMEDIATE takes the write lock at the start, so a writer cannot fail later when upgrading
    // from a read lock.
    db.exec(writing ? "BEGIN IMMEDIATE" : "BEGIN");
    t_current = this;
}

StoreTransaction::~StoreTransaction() {
    t_current = nullptr;
    if (!m_committed) {
        try {
            db.exec("ROLLBACK");
        } catch (const StoreError&) {
            // Nothing was committed; the connection rolls back by itself when it cannot.
        }
    }
}

StoreTransaction* StoreTransaction::running(const void* owner) {
    StoreTransaction* t = t_current;
    return t && t->m_owner == owner ? t : nullptr;
}

void StoreTransaction::needWrite() const {
    if (!writing)
        throw NeedsWrite{};
}

void StoreTransaction::writeBack() {
    // Example: an account loaded and left unchanged gives the same record and is skipped; a
    // changed one calls needWrite, so in a reading attempt the whole work runs again as the
    // writer.
    for (auto it = users.begin(); it != users.end(); ++it) {
        if (!it->user)
            continue;
        const QByteArray record = DemoAccounts::recordOf(*it->user);
        if (record == it->record)
            continue;
        needWrite();
        DemoAccounts::put(db, *it->user);
        it->record = record;
    }
}

void StoreTransaction::commit() {
    // A writing transaction writes back only when it is marked changed or direct.
    if (writing && (changed || direct))
        writeBack();
    db.exec("COMMIT");
    m_committed = true;
    // Lines are printed only after COMMIT succeeds, so a rolled-back change announces nothing.
    for (const QString& line : std::as_const(lines))
        QTextStream(stdout) << line << Qt::endl;
}

} // namespace sandbox
