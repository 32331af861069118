#pragma once

#include "DemoAccounts.h"
#include "DemoCatalogue.h"
#include "DemoMerchant.h"
#include "DemoUser.h"
#include "DirectAccess.h"
#include "MerchantComments.h"
#include "PasswordThrottle.h"
#include "SandboxConfig.h"
#include "SessionBook.h"
#include "SmsCodes.h"
#include "StoreFolder.h"
#include "StoreWatch.h"
#include "TransactionEngine.h"
#include "UploadShelf.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace sandbox {

// Everything the server knows, as the API handlers use it: the demo catalogue (merchants,
// industries, comments, news), read once and kept in memory, and what users change (accounts
// with their orders, records, comments and addresses, sessions, codes, upload keys), kept in an
// SQLite file of the data folder.
//
// Every change is one transaction of the TransactionEngine. Accounts are loaded by their key and
// written back alone, so a change costs the same however many accounts there are.
class DemoStore {
public:
    explicit DemoStore(const SandboxConfig& config);
    ~DemoStore();

    // Reads the catalogue and the demo accounts from a folder of JSON files (":/sandbox/data"
    // by default), then opens the store of the data folder, making it at the first start: from
    // the state file of an earlier version when there is one, which is left as it was.
    bool load(const QString& demoDir, QString* error);

    // See TransactionEngine::run().
    bool run(const std::function<void()>& work, QString* why = nullptr, bool* changed = nullptr) {
        return m_engine.run(work, why, changed);
    }

    using ChangeWatch = StoreWatch::Listener;
    void setChangeWatch(ChangeWatch watch) { m_watch.set(std::move(watch)); }
    void changedBy(const QString& path) const { m_watch.changedBy(path); }

    DirectAccess& mutex() const { return m_direct; }

    // Inside a transaction: marks it as one that changes accounts (a reading attempt stops here
    // and runs again as the writer); the accounts loaded in it are written back at its end.
    void markChanged();
    // Inside a transaction: writes the accounts changed so far now.
    bool save(QString* error = nullptr);
    // A line for whoever runs the sandbox (the SMS stand-in), printed once the transaction is
    // done.
    void announce(const QString& line);

    const SandboxConfig& config() const { return m_config; }
    // Milliseconds since the epoch, from the configured clock.
    qint64 now() const { return m_config.now(); }

    QString passwordDigest(const QString& password) const {
        return DemoAccounts::passwordDigest(password, m_config);
    }
    QString newId(const QString& prefix) { return m_accounts.newId(prefix); }

    // Catalogue.
    const QJsonArray& merchants() const { return m_catalogue.merchants(); }
    const std::vector<DemoMerchant>& merchantRecords() const {
        return m_catalogue.merchantRecords();
    }
    const DemoMerchant* merchant(const QString& code) const { return m_catalogue.merchant(code); }
    const QJsonArray& trades() const { return m_catalogue.trades(); }
    const QJsonArray& news() const { return m_catalogue.news(); }
    std::optional<QJsonObject> newsItem(const QString& id) const {
        return m_catalogue.newsItem(id);
    }
    // The users' comments on the merchant, newest first, then the demo ones.
    QJsonArray commentsOf(const QString& mchCode) const { return m_comments.of(mchCode); }
    void addMerchantComment(const QString& mchCode, const QJsonObject& comment) {
        m_comments.add(mchCode, comment);
    }

    // Accounts and sessions, inside a transaction.
    DemoUser* user(const QString& phone) { return m_accounts.user(phone); }
    DemoUser& addUser(const QString& phone, const QString& passwordDigest) {
        return m_accounts.addUser(phone, passwordDigest);
    }
    QString openSession(const QString& phone) { return m_sessions.open(phone); }
    // The account of a live token, or null for an unknown or expired one.
    DemoUser* userForToken(const QString& token);
    // Ends the account's sessions but `keep` (none when empty).
    void endSessions(const QString& phone, const QString& keep = {}) {
        m_sessions.end(phone, keep);
    }
    QJsonObject userObject(const DemoUser& user, const QString& token) const {
        return m_accounts.userObject(user, token);
    }

    // Sign-in guesses and SMS codes, inside a transaction.
    PasswordThrottle& passwords() { return m_passwords; }
    SmsCodes& codes() { return m_codes; }

    // Uploads, see UploadShelf.
    QString newUploadToken() { return m_uploads.newToken(); }
    UploadShelf::Upload keepUpload(const QString& token, const QString& key, IncomingUpload& file,
                                   QString* why) {
        return m_uploads.keep(token, key, file, why);
    }
    QString filesDir() const { return m_folder.filesDir(); }

private:
    SandboxConfig m_config;
    StoreFolder m_folder; // outlives the connections of the engine
    TransactionEngine m_engine;
    DemoCatalogue m_catalogue;
    DemoAccounts m_accounts{m_config, m_engine};
    SessionBook m_sessions{m_config, m_engine};
    PasswordThrottle m_passwords{m_config, m_engine};
    SmsCodes m_codes{m_config, m_engine};
    UploadShelf m_uploads{m_config, m_engine, m_folder};
    MerchantComments m_comments{m_catalogue, m_engine};
    StoreWatch m_watch;
    mutable DirectAccess m_direct{m_engine};
};

} // namespace sandbox
