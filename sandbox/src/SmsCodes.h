#pragma once

#include <QString>

namespace sandbox {

class SqliteDb;
class TransactionEngine;
struct SandboxConfig;

// SMS codes, one per phone and purpose: a new one replaces the last, and is sent at most once
// every resendSeconds (the app's countdown), so that asking a new code after each run of wrong
// guesses cannot guess faster; a code lives lifetimeSeconds and takes mostWrong wrong guesses,
// the last of which voids it. Codes for numbers without an account are sent too (a registration
// needs one), so of all the codes only the mostCodes newest are kept: a run of asks for ever new
// numbers ends the oldest instead of growing the store. Used inside a transaction.
class SmsCodes {
public:
    static constexpr int lifetimeSeconds = 600;
    static constexpr int resendSeconds = 60;
    static constexpr int mostWrong = 5;
    static constexpr int mostCodes = 10000;
    enum class Check { Taken, Wrong, UsedUp, Missing };

    SmsCodes(const SandboxConfig& config, TransactionEngine& engine);

    // Seconds until a code may be sent again for this phone and purpose; 0: now.
    int waitBeforeSending(const QString& purpose, const QString& phone);
    void sent(const QString& purpose, const QString& phone);
    Check take(const QString& purpose, const QString& phone, const QString& code);

    // Removes the expired codes.
    static void sweep(SqliteDb& db, qint64 now);

private:
    const SandboxConfig& m_config;
    TransactionEngine& m_engine;
};

} // namespace sandbox
