#pragma once

#include "DemoUser.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <vector>

namespace sandbox {

class SqliteDb;
class TransactionEngine;
struct SandboxConfig;

// The accounts, each one record kept by its phone: loaded into the running transaction when
// first asked for, and written back by it when they changed.
class DemoAccounts {
public:
    DemoAccounts(const SandboxConfig& config, TransactionEngine& engine);

    // The demo accounts of the demo data (one account, or a list of them).
    static std::vector<DemoUser> fromDemoData(const QJsonArray& accounts,
                                              const SandboxConfig& config);
    // Puts the demo accounts that the store does not have yet.
    static void addMissing(SqliteDb& db, const std::vector<DemoUser>& demoUsers);

    static QString passwordDigest(const QString& password, const SandboxConfig& config);
    static QByteArray recordOf(const DemoUser& user);
    static void put(SqliteDb& db, const DemoUser& user);

    // Inside a transaction.
    DemoUser* user(const QString& phone);
    DemoUser& addUser(const QString& phone, const QString& passwordDigest);
    QString newId(const QString& prefix);

    QJsonObject userObject(const DemoUser& user, const QString& token) const;

private:
    const SandboxConfig& m_config;
    TransactionEngine& m_engine;
};

} // namespace sandbox
