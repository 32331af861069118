#include "SmsCodes.h"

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

void SmsCodes::sent(const QString& purpose, const QString& phone) {
    StoreTransaction& t = m_engine.current();
    t.needWrite();
    const qint64 at = m_config.now();
    sweep(t.db, at);
    t.db.prepare("INSERT OR REPLACE INTO codes(purpose, phone, code, expiry, wrong) "
                 "VALUES(?, ?, ?, ?, 0)")
        .bind(1, purpose)
        .bind(2, phone)
        .bind(3, m_config.smsCode)
        .bind(4, at + qint64(lifetimeSeconds) * 1000)
        .run();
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
        if (!row.next() || row.number(1) <= m_config.now())
            return Check::Missing;
        sent = row.text(0);
        wrong = row.number(2);
    }
    t.needWrite();
    if (code.trimmed() == sent || wrong + 1 >= mostWrong) {
        db.prepare("DELETE FROM codes WHERE purpose = ? AND phone = ?")
            .bind(1, purpose)
            .bind(2, phone)
            .run();
        return code.trimmed() == sent ? Check::Taken : Check::UsedUp;
    }
    db.prepare("UPDATE codes SET wrong = wrong + 1 WHERE purpose = ? AND phone = ?")
        .bind(1, purpose)
        .bind(2, phone)
        .run();
    return Check::Wrong;
}

} // namespace sandbox
