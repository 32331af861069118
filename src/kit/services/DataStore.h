#pragma once

#include <QString>

namespace kit {

// The object store: one SQLite file. The app keeps no objects in it yet, so a context over it
// never has changes; opening it creates the file.
class DataStore {
public:
    DataStore();
    ~DataStore();
    DataStore(const DataStore&) = delete;
    DataStore& operator=(const DataStore&) = delete;

    // Opens (creating when needed) the SQLite store at path; false with the driver's reason.
    bool addSqliteStore(const QString& path, QString* error = nullptr);
    bool hasStore() const { return m_open; }
    QString storePath() const { return m_path; }

    bool hasChanges() const { return m_changes; }
    // Writes pending changes; false with the reason when that fails.
    bool save(QString* error = nullptr);

private:
    QString m_connection;
    QString m_path;
    bool m_open = false;
    bool m_changes = false;
};

} // namespace kit
