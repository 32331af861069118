/*
 * Stores login sessions in the sessions table of the current transaction. open sweeps expired rows
 * and inserts a random token with its expiry, phoneOf looks a token up, and end deletes an
 * account's other sessions.
 */
#include "SessionBook.h"

#include "RandomToken.h"
#include "SandboxConfig.h"
#include "SqliteDb.h"
#include "StoreTransaction.h"
#include "TransactionEngine.h"

namespace sandbox {

SessionBook::SessionBook(const SandboxConfig& config, TransactionEngine& engine)
    : m_config(config)
    , m_engine(engine) {}

void SessionBook::sweep(SqliteDb& db, qint64 now) {
    db.prepare("DELETE FROM sessions WHERE expiry <= ?").bind(1, now).run();
}

QString SessionBook::open(const QString& phone) {
    StoreTransaction& t = m_engine.current();
    t.needWrite();
    // Expired sessions go here, through the index of their expiry, so the table cannot grow
    // without bound over a long run.
    const qint64 at = m_config.now();
    sweep(t.db, at);
    const QString token = RandomToken::hex(16);
    t.db.prepare("INSERT INTO sessions(token, phone, expiry) VALUES(?, ?, ?)")
        .bind(1, token)
        .bind(2, phone)
        .bind(3, at + qint64(m_config.tokenLifetimeSeconds) * 1000)
        .run();
    return token;
}

QString SessionBook::phoneOf(const QString& token) {
    if (token.isEmpty())
        return {};
    auto row = m_engine.current().db.prepare("SELECT phone, expiry FROM sessions WHERE token = ?");
    row.bind(1, token);
    // An expiry equal to now already counts as ended, the same boundary sweep deletes at; this
    // lookup never calls needWrite.
    if (!row.next() || row.number(1) <= m_config.now())
        return {};
    return row.text(0);
}

void SessionBook::end(const QString& phone, const QString& keep) {
    StoreTransaction& t = m_engine.current();
    t.needWrite();
    // Every session of the phone whose token differs from keep is deleted.
    t.db.prepare("DELETE FROM sessions WHERE phone = ? AND token <> ?")
        .bind(1, phone)
        .bind(2, keep)
        .run();
}

} // namespace sandbox
