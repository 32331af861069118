/*
 * Opens one SQLite file per DataStore through its own named Qt SQL connection. addSqliteStore
 * makes the folder and an owner-only file before the driver opens it, then writes a header. Only
 * full success sets the open flag that hasStore and save read. The destructor closes and removes
 * the connection.
 */
#include "kit/services/DataStore.h"

#include "kit/data/OwnerOnlyFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace kit {

namespace {
// Counts up across every DataStore, so each one gets its own connection name: kitDataStore0,
// kitDataStore1 and so on.
std::atomic<int> g_nextConnection{0};
}

DataStore::DataStore()
    : m_connection(QStringLiteral("kitDataStore%1").arg(g_nextConnection++)) {}

DataStore::~DataStore() {
    if (QSqlDatabase::contains(m_connection)) {
        // Passing false keeps database() from opening a connection just to close it.
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

bool DataStore::addSqliteStore(const QString& path, QString* error) {
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (m_open)
        return fail(QStringLiteral("a store is already open"));
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(QStringLiteral("cannot create the folder of %1").arg(path));
    // SQLite would create the file with the umask's rights; its journals follow the file's.
    {
        QFile file(path);
        if (!file.exists() && !file.open(QIODevice::WriteOnly))
            return fail(file.errorString());
    }
    if (!OwnerOnlyFiles::restrictFile(path))
        return fail(QStringLiteral("cannot make %1 owner-only").arg(path));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(path);
        if (!db.open()) {
            const QString reason = db.lastError().text();
            // The handle is released before removeDatabase, which expects no copy of the
            // connection to be left alive.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
            return fail(reason);
        }
        // Writing the header makes the file a real database even while it holds no objects.
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("PRAGMA user_version = 1"))) {
            const QString reason = query.lastError().text();
            query = QSqlQuery();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
            return fail(reason);
        }
    }
    m_path = path;
    m_open = true;
    return true;
}

bool DataStore::save(QString* error) {
    if (!m_open) {
        if (error)
            *error = QStringLiteral("no store");
        return false;
    }
    // Nothing is written here: with a store open, the call clears the change flag and succeeds.
    m_changes = false;
    return true;
}

} // namespace kit
