#pragma once

#include <QString>

namespace sandbox {

class SqliteDb;
class TransactionEngine;
struct SandboxConfig;

// SMS codes, one per phone and purpose: a new one replaces the last; a code lives
// lifetimeSeconds and takes mostWrong wrong guesses, the last of which voids it. Used inside a
// transaction.
class SmsCodes {
public:
    static constexpr int lifetimeSeconds = 600;
    static constexpr int mostWrong = 5;
    enum class Check { Taken, Wrong, UsedUp, Missing };

    SmsCodes(const SandboxConfig& config, TransactionEngine& engine);

    void sent(const QString& purpose, const QString& phone);
    Check take(const QString& purpose, const QString& phone, const QString& code);

    // Removes the expired codes.
    static void sweep(SqliteDb& db, qint64 now);

private:
    const SandboxConfig& m_config;
    TransactionEngine& m_engine;
};

} // namespace sandbox
