#pragma once

#include "DemoMerchant.h"
#include "DemoUser.h"
#include "SandboxConfig.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <mutex>
#include <optional>
#include <vector>

namespace sandbox {

// Everything the server knows: the demo catalogue (merchants, industries, comments, news) and
// the accounts with what users change.
//
// The catalogue does not change after load(), so it is read without a lock; merchant comments,
// the one part of it users add to, keep their own lock inside. Accounts, sessions, codes and
// upload tokens are read and changed only while mutex() is held.
class DemoStore {
public:
    explicit DemoStore(const SandboxConfig& config);

    // Reads the catalogue and the demo account from a folder of JSON files (":/sandbox/data"
    // by default), then the saved state of the data folder, if any.
    bool load(const QString& demoDir, QString* error);
    // What is kept across restarts (accounts and users' comments), numbered so that an older
    // copy never overwrites a newer one.
    struct State {
        quint64 version = 0;
        QJsonObject json;
    };
    // Called with mutex() held after a change that must survive a restart.
    void markChanged() { m_changed = true; }
    // Called with mutex() held: the state to write if something changed since the last call.
    std::optional<State> takeChangedState();
    // Writes a state to the data folder (no-op without one); called without mutex(), so that
    // other requests need not wait for the disk.
    void write(const State& state);
    // Writes the current state at once; called with mutex() held.
    void save();

    std::mutex& mutex() const { return m_mutex; }
    const SandboxConfig& config() const { return m_config; }

    QString passwordDigest(const QString& password) const;
    QString newId(const QString& prefix);

    // Catalogue.
    const QJsonArray& merchants() const { return m_merchants; }
    const std::vector<DemoMerchant>& merchantRecords() const { return m_merchantRecords; }
    const DemoMerchant* merchant(const QString& code) const;
    const QJsonArray& trades() const { return m_trades; }
    const QJsonArray& news() const { return m_news; }
    std::optional<QJsonObject> newsItem(const QString& id) const;
    QJsonArray commentsOf(const QString& mchCode) const;
    void addMerchantComment(const QString& mchCode, const QJsonObject& comment);

    // Accounts and sessions.
    DemoUser* user(const QString& phone);
    DemoUser& addUser(const QString& phone, const QString& passwordDigest);
    QString openSession(const QString& phone);
    // The account of a live token, or null for an unknown or expired one.
    DemoUser* userForToken(const QString& token);
    QJsonObject userObject(const DemoUser& user, const QString& token) const;

    // SMS codes: a code must have been asked for before it is accepted, once.
    void codeSent(const QString& purpose, const QString& phone);
    bool takeCode(const QString& purpose, const QString& phone, const QString& code);

    QString newUploadToken();
    bool isUploadToken(const QString& token) const { return m_uploadTokens.contains(token); }
    QString filesDir() const;

private:
    struct Session {
        QString phone;
        QDateTime expiry;
    };

    State currentState() const;

    SandboxConfig m_config;
    mutable std::mutex m_mutex;
    QJsonArray m_merchants;
    std::vector<DemoMerchant> m_merchantRecords;
    QHash<QString, int> m_merchantIndex;
    QJsonArray m_trades;
    QJsonArray m_news;
    QHash<QString, int> m_newsIndex;
    mutable std::mutex m_commentsMutex; // guards the two comment tables only
    QHash<QString, QJsonArray> m_comments;
    QHash<QString, QJsonArray> m_userComments; // added at run time, saved
    QHash<QString, DemoUser> m_users;
    QHash<QString, Session> m_sessions;
    QSet<QString> m_codes;
    QSet<QString> m_uploadTokens;
    qint64 m_nextId = 100000;
    bool m_changed = false;
    quint64 m_version = 0;
    std::mutex m_writeMutex; // one writer at a time, newest state wins
    quint64 m_written = 0;
};

} // namespace sandbox
