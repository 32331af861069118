/*
 * Resolves the data folder and the paths of the store file, the old state file and the uploads
 * folder within it. It also restricts that folder and whatever already exists in it to the owner
 * before the store is opened.
 */
#include "StoreFolder.h"

#include "kit/data/OwnerOnlyFiles.h"

#include <QFile>

namespace sandbox {

StoreFolder::StoreFolder() = default;

StoreFolder::~StoreFolder() = default;

QString StoreFolder::storePath() const {
    return m_path + "/store.sqlite";
}

QString StoreFolder::statePath() const {
    return m_path + "/state.json";
}

QString StoreFolder::filesDir() const {
    return m_path + "/files";
}

void StoreFolder::use(const QString& dataDir) {
    if (dataDir.isEmpty()) {
        // The temporary folder lives as long as m_scratch, and so as long as this object.
        m_scratch = std::make_unique<QTemporaryDir>();
        m_path = m_scratch->path();
    } else {
        m_path = dataDir;
    }
}

bool StoreFolder::prepare(QString* error) {
    // SQLite gives its log files the mode of the store file.
    const QString store = storePath();
    // After the first step that fails, the later steps are skipped and only the failure is
    // reported.
    bool restricted = kit::OwnerOnlyFiles::makeFolder(m_path);
    // Only paths that exist are restricted; filesDir is a folder, the others are files.
    for (const QString& path : {statePath(), store, store + "-wal", store + "-shm", filesDir()}) {
        if (restricted && QFile::exists(path))
            restricted = path == filesDir() ? kit::OwnerOnlyFiles::makeFolder(path)
                                            : kit::OwnerOnlyFiles::restrictFile(path);
    }
    // An empty owner-only store file is made now so that the log files SQLite creates later take
    // its mode.
    if (restricted && !QFile::exists(store))
        restricted = kit::OwnerOnlyFiles::write(store, {});
    if (!restricted) {
        *error = QStringLiteral("cannot make %1 the owner's alone").arg(m_path);
        return false;
    }
    return true;
}

} // namespace sandbox
