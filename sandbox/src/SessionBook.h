#pragma once

#include <QString>

namespace sandbox {

class SqliteDb;
class TransactionEngine;
struct SandboxConfig;

// Login sessions, kept in the store by their token and living --token-lifetime; used inside a
// transaction.
class SessionBook {
public:
    SessionBook(const SandboxConfig& config, TransactionEngine& engine);

    QString open(const QString& phone);
    // The phone of a live token; empty for an unknown or expired one.
    QString phoneOf(const QString& token);
    // Ends the account's sessions but `keep` (none when empty).
    void end(const QString& phone, const QString& keep = {});

    // Removes the expired sessions.
    static void sweep(SqliteDb& db, qint64 now);

private:
    const SandboxConfig& m_config;
    TransactionEngine& m_engine;
};

} // namespace sandbox
