#pragma once

#include <QString>

namespace sandbox {

class SqliteDb;
class TransactionEngine;
struct SandboxConfig;

// Sign-in guesses: after a run of mostWrong wrong passwords for one account, every sign-in to
// it is refused for waitSeconds after the last wrong one, so a password is guessed at one try a
// minute at most. A right password ends the run. Only accounts are counted, so the counts
// cannot grow the store beyond them. Used inside a transaction.
class PasswordThrottle {
public:
    static constexpr int mostWrong = 5;
    static constexpr int waitSeconds = 60;

    PasswordThrottle(const SandboxConfig& config, TransactionEngine& engine);

    // Seconds until the account may try again; 0: now.
    int wait(const QString& phone);
    // Counts a wrong password; the seconds the account must now wait, 0 while the run is short.
    int wrong(const QString& phone);
    void right(const QString& phone);

private:
    const SandboxConfig& m_config;
    TransactionEngine& m_engine;
};

} // namespace sandbox
