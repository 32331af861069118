#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace sandbox {

class SqliteDb;
class StoreTransaction;

// Runs work on the store file as transactions: run() first tries the work on a reading
// connection of its own, so reads never wait for writes; work that changes something stops at
// its first change (StoreTransaction::NeedsWrite) and runs again as the one writer, and only a
// transaction that committed is answered as done.
class TransactionEngine {
public:
    TransactionEngine();
    ~TransactionEngine();
    TransactionEngine(const TransactionEngine&) = delete;
    TransactionEngine& operator=(const TransactionEngine&) = delete;

    // Opens the writer on `storePath` and runs `make` in a writing transaction on it, committed
    // when it returns; throws StoreError.
    void open(const QString& storePath, const std::function<void(SqliteDb&)>& make);

    // Runs `work` as one transaction, possibly twice (see above): it must not do anything but
    // through the store until it returns. False, rolled back, with the reason, when the store
    // could not do it (a full disk). `changed`, when given, tells whether the work had to run as
    // the writer.
    bool run(const std::function<void()>& work, QString* why = nullptr, bool* changed = nullptr);

    // The transaction running on this thread; throws StoreError outside one.
    StoreTransaction& current() const;
    // Runs `read` in the transaction running on this thread, else on an idle reader: one
    // statement sees one state.
    void read(const std::function<void(SqliteDb&)>& read) const;

    // A writing transaction held open across calls, for DirectAccess.
    void beginDirect();
    void endDirect();

private:
    std::unique_ptr<SqliteDb> openConnection() const;
    std::unique_ptr<SqliteDb> takeReader() const;
    void giveBackReader(std::unique_ptr<SqliteDb> db) const;

    QString m_storePath;
    std::mutex m_writeMutex; // one writer at a time
    std::unique_ptr<SqliteDb> m_writer;
    mutable std::mutex m_readersMutex;
    mutable std::vector<std::unique_ptr<SqliteDb>> m_readers; // idle reading connections
    std::unique_ptr<StoreTransaction> m_directTransaction;
};

} // namespace sandbox
