/*
 * Keeps a per-phone count of wrong passwords in sign_in_failures on the current transaction's
 * database. wrong() adds one and stamps the time, wait() turns that stamp into seconds left once
 * the count reaches mostWrong, and right() deletes the row.
 */
#include "PasswordThrottle.h"

#include "SandboxConfig.h"
#include "SqliteDb.h"
#include "StoreTransaction.h"
#include "TransactionEngine.h"

namespace sandbox {

PasswordThrottle::PasswordThrottle(const SandboxConfig& config, TransactionEngine& engine)
    : m_config(config)
    , m_engine(engine) {}

int PasswordThrottle::wait(const QString& phone) {
    auto row =
        m_engine.current().db.prepare("SELECT wrong, last FROM sign_in_failures WHERE phone = ?");
    row.bind(1, phone);
    if (!row.next() || row.number(0) < mostWrong)
        return 0;
    // The wait ends at the stamp plus waitSeconds scaled by 1000, computed in 64 bits.
    return m_config.secondsUntil(row.number(1) + qint64(waitSeconds) * 1000);
}

int PasswordThrottle::wrong(const QString& phone) {
    StoreTransaction& t = m_engine.current();
    t.needWrite();
    auto row = t.db.prepare("INSERT INTO sign_in_failures(phone, wrong, last) VALUES(?, 1, ?) "
                            "ON CONFLICT(phone) DO UPDATE SET wrong = wrong + 1, "
                            "last = excluded.last RETURNING wrong");
    row.bind(1, phone).bind(2, m_config.now());
    // The upsert returns the new count, so the fourth wrong password still gives 0 and the fifth
    // gives a 60-second wait.
    const qint64 count = row.next() ? row.number(0) : 0;
    return count >= mostWrong ? waitSeconds : 0;
}

void PasswordThrottle::right(const QString& phone) {
    StoreTransaction& t = m_engine.current();
    t.needWrite();
    t.db.prepare("DELETE FROM sign_in_failures WHERE phone = ?").bind(1, phone).run();
}

} // namespace sandbox
