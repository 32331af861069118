/*
 * Keeps one verification code per purpose and phone in the codes table. sent writes a fresh row
 * with the configured code, waitBeforeSending works out the resend wait from that row, and take
 * checks a guess, counting the wrong ones in the row.
 */
#include "SmsCodes.h"

#include "ExpiringRows.h"
#include "SandboxConfig.h"
#include "SqliteDb.h"
#include "StoreTransaction.h"
#include "TransactionEngine.h"

namespace sandbox {

SmsCodes::SmsCodes(const SandboxConfig& config, TransactionEngine& engine)
    : m_config(config)
    , m_engine(engine) {}

void SmsCodes::sweep(SqliteDb& db, qint64 now) {
    db.prepare("DELETE FROM codes WHERE expiry <= ?").bind(1, now).run();
}

int SmsCodes::waitBeforeSending(const QString& purpose, const QString& phone) {
    auto row =
        m_engine.current().db.prepare("SELECT expiry FROM codes WHERE purpose = ? AND phone = ?");
    row.bind(1, purpose).bind(2, phone);
    if (!row.next())
        return 0;
    // A code's row lives its whole lifetime, also once taken or voided, so its expiry tells when
    // it was sent.
    const qint64 sentAt = row.number(0) - qint64(lifetimeSeconds) * 1000;
    return m_config.secondsUntil(sentAt + qint64(resendSeconds) * 1000);
}

void SmsCodes::sent(const QString& purpose, const QString& phone) {
    StoreTransaction& t = m_engine.current();
    t.needWrite();
    const qint64 at = m_config.now();
    sweep(t.db, at);
    // Replacing the row resets its wrong count and starts a new lifetime, so a resend undoes a
    // voiding.
    t.db.prepare("INSERT OR REPLACE INTO codes(purpose, phone, code, expiry, wrong) "
                 "VALUES(?, ?, ?, ?, 0)")
        .bind(1, purpose)
        .bind(2, phone)
        .bind(3, m_config.smsCode)
        .bind(4, at + qint64(lifetimeSeconds) * 1000)
        .run();
    ExpiringRows::keepNewest(t.db, "codes", "", mostCodes);
}

SmsCodes::Check SmsCodes::take(const QString& purpose, const QString& phone, const QString& code) {
    StoreTransaction& t = m_engine.current();
    SqliteDb& db = t.db;
    QString sent;
    qint64 wrong = 0;
    {
        auto row = db.prepare("SELECT code, expiry, wrong FROM codes WHERE purpose = ? AND "
                              "phone = ?");
        row.bind(1, purpose).bind(2, phone);
        // A voided code has wrong at mostWrong, so taking the same code a second time answers
        // Missing.
        if (!row.next() || row.number(1) <= m_config.now() || row.number(2) >= mostWrong)
            return Check::Missing;
        sent = row.text(0);
        wrong = row.number(2);
    }
    t.needWrite();
    const bool taken = code.trimmed() == sent;
    // A code taken or used up is voided rather than removed: its row keeps the time it was sent.
    db.prepare("UPDATE codes SET wrong = ? WHERE purpose = ? AND phone = ?")
        .bind(1, taken ? qint64(mostWrong) : wrong + 1)
        .bind(2, purpose)
        .bind(3, phone)
        .run();
    if (taken)
        return Check::Taken;
    // The guess that brings the count to mostWrong answers UsedUp; earlier ones answer Wrong.
    return wrong + 1 >= mostWrong ? Check::UsedUp : Check::Wrong;
}

} // namespace sandbox
