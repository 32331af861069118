#pragma once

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

namespace sandbox {

// Everything the server knows: the demo catalogue (merchants, industries, comments, news) and
// the accounts with what users change. Callers hold mutex() while they read or write.
class DemoStore {
public:
    explicit DemoStore(const SandboxConfig& config);

    // Reads the catalogue and the demo account from a folder of JSON files (":/sandbox/data"
    // by default), then the saved state of the data folder, if any.
    bool load(const QString& demoDir, QString* error);
    // Writes accounts and users' comments to the data folder (no-op without one).
    void save() const;

    std::mutex& mutex() const { return m_mutex; }
    const SandboxConfig& config() const { return m_config; }

    QString passwordDigest(const QString& password) const;
    QString newId(const QString& prefix);

    // Catalogue.
    const QJsonArray& merchants() const { return m_merchants; }
    std::optional<QJsonObject> merchant(const QString& code) const;
    const QJsonArray& trades() const { return m_trades; }
    const QJsonArray& news() const { return m_news; }
    std::optional<QJsonObject> newsItem(const QString& id) const;
    QJsonArray commentsOf(const QString& mchCode) const { return m_comments.value(mchCode); }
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
    QHash<QString, int> m_merchantIndex;
    QJsonArray m_trades;
    QJsonArray m_news;
    QHash<QString, int> m_newsIndex;
    QHash<QString, QJsonArray> m_comments;
    QHash<QString, QJsonArray> m_userComments; // added at run time, saved
    QHash<QString, DemoUser> m_users;
    QHash<QString, Session> m_sessions;
    QSet<QString> m_codes;
    QSet<QString> m_uploadTokens;
    qint64 m_nextId = 100000;
};

} // namespace sandbox
