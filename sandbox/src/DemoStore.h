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
    // Called with mutex() held after a change that must survive a restart.
    void markChanged() { m_changed = true; }
    // What a request may change, taken before it runs so that a change that cannot be kept is
    // undone. The containers are shared until changed: taking it costs next to nothing.
    struct Snapshot {
        QHash<QString, DemoUser> users;
        QHash<QString, QJsonArray> comments;
        QHash<QString, QJsonArray> userComments;
        QSet<QString> codes;
        QSet<QString> uploadTokens;
        qint64 nextId = 0;
    };
    Snapshot snapshot() const;
    void restore(const Snapshot& snapshot);
    // Called with mutex() held: writes what is kept across restarts (accounts and users'
    // comments) to the data folder when something changed since the last save; true without a
    // data folder. False, with the reason, when it cannot be written whole: the file then keeps
    // the state before. Written before the lock is released, so that a request is answered as
    // done only once its change is kept.
    bool saveChanges(QString* error = nullptr);
    // Writes the current state at once; called with mutex() held.
    bool save(QString* error = nullptr);
    // Writes a file of the data folder (the state, an upload) whole and the owner's alone, its
    // folder made first; false, with the reason, when it cannot be kept whole: a file already
    // there then keeps what it held.
    static bool keepFile(const QString& folder, const QString& name, const QByteArray& bytes,
                         QString* error);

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
};

} // namespace sandbox
