#pragma once

#include "DemoMerchant.h"
#include "DemoUser.h"
#include "SandboxConfig.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace sandbox {

class SqliteDb;

// Everything the server knows: the demo catalogue (merchants, industries, comments, news), read
// once and kept in memory, and what users change (accounts with their orders, records, comments
// and addresses, sessions, codes, upload keys), kept in an SQLite file of the data folder.
//
// Every change is one transaction: run() first tries the work on a reading connection of its
// own, so reads never wait for writes; work that changes something stops at its first change
// (NeedsWrite inside) and runs again as the one writer, and only a transaction that committed
// is answered as done. Accounts are loaded by their key and written back alone, so a change
// costs the same however many accounts there are.
class DemoStore {
public:
    explicit DemoStore(const SandboxConfig& config);
    ~DemoStore();

    // Reads the catalogue and the demo accounts from a folder of JSON files (":/sandbox/data"
    // by default), then opens the store of the data folder, making it at the first start: from
    // the state file of an earlier version when there is one, which is left as it was.
    bool load(const QString& demoDir, QString* error);

    // Runs `work` as one transaction, possibly twice (see above): it must not do anything but
    // through the store until it returns. False, rolled back, with the reason, when the store
    // could not do it (a full disk).
    // `changed`, when given, tells whether the work had to run as the writer.
    bool run(const std::function<void()>& work, QString* why = nullptr, bool* changed = nullptr);

    // For tests: hears what changed the store, by the path of the request that changed it, once
    // that request is done.
    using ChangeWatch = std::function<void(const QString& path)>;
    void setChangeWatch(ChangeWatch watch);
    void changedBy(const QString& path) const;

    // For tests and tools: `std::lock_guard lock(store.mutex())` opens a writing transaction on
    // this thread in which user(), addUser() and the rest may be called; what changed in the
    // accounts is committed when the lock is released.
    class DirectAccess {
    public:
        explicit DirectAccess(DemoStore& store)
            : m_store(store) {}
        void lock();
        void unlock();

    private:
        DemoStore& m_store;
    };
    DirectAccess& mutex() const { return m_direct; }

    // Inside a transaction: marks it as one that changes accounts (a reading attempt stops here
    // and runs again as the writer); the accounts loaded in it are written back at its end.
    void markChanged();
    // Inside a transaction: writes the accounts changed so far now.
    bool save(QString* error = nullptr);
    // A line for whoever runs the sandbox (the SMS stand-in), printed once the transaction is
    // done.
    void announce(const QString& line);

    // Writes a file of the data folder whole and the owner's alone, its folder made first; false,
    // with the reason, when it cannot be kept whole: a file already there then keeps what it held.
    static bool keepFile(const QString& folder, const QString& name, const QByteArray& bytes,
                         QString* error);

    const SandboxConfig& config() const { return m_config; }
    // Milliseconds since the epoch, from the configured clock.
    qint64 now() const;

    QString passwordDigest(const QString& password) const;
    QString newId(const QString& prefix);

    // Catalogue.
    const QJsonArray& merchants() const { return m_merchants; }
    const std::vector<DemoMerchant>& merchantRecords() const { return m_merchantRecords; }
    const DemoMerchant* merchant(const QString& code) const;
    const QJsonArray& trades() const { return m_trades; }
    const QJsonArray& news() const { return m_news; }
    std::optional<QJsonObject> newsItem(const QString& id) const;
    // The users' comments on the merchant, newest first, then the demo ones.
    QJsonArray commentsOf(const QString& mchCode) const;
    void addMerchantComment(const QString& mchCode, const QJsonObject& comment);

    // Accounts and sessions, inside a transaction.
    DemoUser* user(const QString& phone);
    DemoUser& addUser(const QString& phone, const QString& passwordDigest);
    QString openSession(const QString& phone);
    // The account of a live token, or null for an unknown or expired one.
    DemoUser* userForToken(const QString& token);
    // Ends the account's sessions but `keep` (none when empty).
    void endSessions(const QString& phone, const QString& keep = {});
    QJsonObject userObject(const DemoUser& user, const QString& token) const;

    // SMS codes, one per phone and purpose: a new one replaces the last; a code lives
    // codeLifetimeSeconds and takes mostWrongCodes wrong guesses, the last of which voids it.
    static constexpr int codeLifetimeSeconds = 600;
    static constexpr int mostWrongCodes = 5;
    enum class CodeCheck { Taken, Wrong, UsedUp, Missing };
    void codeSent(const QString& purpose, const QString& phone);
    CodeCheck takeCode(const QString& purpose, const QString& phone, const QString& code);

    // Uploads: a token lives uploadTokenSeconds and stores one file; a key is never replaced by
    // other bytes; all files together stay within the configured quota.
    static constexpr int uploadTokenSeconds = 3600;
    QString newUploadToken();
    enum class Upload { Stored, BadToken, TokenUsed, KeyTaken, OverQuota, Failed };
    // Keeps the file under `key` when the token allows it; the same key and bytes again are
    // answered Stored.
    Upload keepUpload(const QString& token, const QString& key, const QByteArray& bytes,
                      QString* why);
    QString filesDir() const;

private:
    struct Transaction;
    struct NeedsWrite {};
    Transaction& current() const;
    // Throws NeedsWrite in a reading attempt.
    void needWrite() const;
    std::unique_ptr<SqliteDb> openConnection() const;
    std::unique_ptr<SqliteDb> takeReader() const;
    void giveBackReader(std::unique_ptr<SqliteDb> db) const;
    bool openStore(const std::vector<DemoUser>& demoUsers, QString* error);
    void makeStore(SqliteDb& db, const std::vector<DemoUser>& demoUsers);
    void convertStateFile(SqliteDb& db, const QString& statePath);
    void commit(Transaction& t);
    void putUser(SqliteDb& db, const DemoUser& user);

    SandboxConfig m_config;
    QString m_dataDir;
    std::unique_ptr<QTemporaryDir> m_scratch; // the data folder when none was given
    QJsonArray m_merchants;
    std::vector<DemoMerchant> m_merchantRecords;
    QHash<QString, int> m_merchantIndex;
    QJsonArray m_trades;
    QJsonArray m_news;
    QHash<QString, int> m_newsIndex;
    QHash<QString, QJsonArray> m_demoComments;

    std::mutex m_writeMutex; // one writer at a time
    std::unique_ptr<SqliteDb> m_writer;
    mutable std::mutex m_watchMutex;
    ChangeWatch m_changeWatch;
    mutable std::mutex m_readersMutex;
    mutable std::vector<std::unique_ptr<SqliteDb>> m_readers; // idle reading connections
    std::mutex m_uploadMutex; // one upload decided and written at a time
    mutable DirectAccess m_direct{*this};
    std::unique_ptr<Transaction> m_directTransaction;
};

} // namespace sandbox
