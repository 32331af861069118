/*
 * Puts the catalogue, accounts, sessions, codes and uploads on one TransactionEngine. `load` must
 * run first: catalogue, demo accounts, data folder, then the engine. The other members act on the
 * transaction currently running.
 */
#include "DemoStore.h"

#include "SqliteDb.h"
#include "StoreSchema.h"
#include "StoreTransaction.h"

namespace sandbox {

DemoStore::DemoStore(const SandboxConfig& config)
    : m_config(config) {}

DemoStore::~DemoStore() = default;

void DemoStore::markChanged() {
    StoreTransaction& t = m_engine.current();
    t.needWrite();
    t.changed = true;
}

void DemoStore::announce(const QString& line) {
    m_engine.current().lines.append(line);
}

// A StoreError from the write-back becomes false, with its message when error is given.
bool DemoStore::save(QString* error) {
    try {
        m_engine.current().writeBack();
        return true;
    } catch (const StoreError& e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    }
}

// The catalogue is loaded first because the demo accounts are read from it.
bool DemoStore::load(const QString& demoDir, QString* error) {
    if (!m_catalogue.load(demoDir, error))
        return false;
    const std::vector<DemoUser> demoUsers =
        DemoAccounts::fromDemoData(m_catalogue.demoAccounts(), m_config);
    if (!m_folder.prepare(m_config.dataDir, error))
        return false;
    try {
        // The setup seeds the schema with the demo accounts, then sweeps sessions, codes and
        // uploads against one shared timestamp.
        m_engine.open(m_folder.storePath(), [&](SqliteDb& db) {
            StoreSchema::make(db, m_folder, demoUsers);
            const qint64 at = now();
            SessionBook::sweep(db, at);
            SmsCodes::sweep(db, at);
            UploadShelf::sweep(db, at);
        });
    } catch (const StoreError& e) {
        *error = QString::fromStdString(e.what());
        return false;
    }
    return true;
}

DemoUser* DemoStore::userForToken(const QString& token) {
    const QString phone = m_sessions.phoneOf(token);
    // An unknown or expired token gives an empty phone and so null, without reading accounts.
    return phone.isEmpty() ? nullptr : user(phone);
}

} // namespace sandbox
