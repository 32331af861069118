#include "StoreCheck.h"

#include "SqliteDb.h"
#include "StoreSchema.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace sandbox {

namespace {

QString damaged(const QString& path, const QString& why) {
    return QStringLiteral("%1 is damaged (%2): move it out of the data folder (keep it if its data "
                          "matters) to start with a new store from the demo data, or put back a "
                          "copy")
        .arg(path, why);
}

// What SQLite found, without the file's name that StoreError puts first.
QString reasonOf(const StoreError& e, const QString& path) {
    QString why = QString::fromStdString(e.what());
    if (why.startsWith(path + QStringLiteral(": ")))
        why.remove(0, path.size() + 2);
    return why;
}

} // namespace

bool StoreCheck::check(const QString& path, bool* fresh, QString* error) {
    *fresh = true;
    const QFileInfo info(path);
    if (!info.exists() || info.size() == 0)
        return true;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
            return false;
        }
        if (file.read(16) != QByteArray("SQLite format 3\0", 16)) {
            *error = damaged(path, QStringLiteral("it is no SQLite database"));
            return false;
        }
    }
    // Without a log, no process has the store open and all of it is in the file: it is read as
    // it is, creating nothing. With one, SQLite reads the log too, and may make the index file.
    const QString index = path + QStringLiteral("-shm");
    const bool withLog = QFile::exists(path + QStringLiteral("-wal"));
    const bool hadIndex = QFile::exists(index);
    QString problem;
    try {
        SqliteDb db(path, withLog ? SqliteDb::Mode::Read : SqliteDb::Mode::ReadAsIs);
        QStringList found;
        {
            auto rows = db.prepare("PRAGMA quick_check(3)");
            while (rows.next())
                found << rows.text(0);
        }
        if (found == QStringList{QStringLiteral("ok")}) {
            problem = StoreSchema::problem(db, path);
            *fresh = !StoreSchema::isMade(db);
        } else {
            problem = damaged(path, found.join(QStringLiteral("; ")));
        }
    } catch (const StoreError& e) {
        problem = damaged(path, reasonOf(e, path));
    }
    if (withLog && !hadIndex)
        QFile::remove(index);
    if (problem.isEmpty())
        return true;
    *error = problem;
    return false;
}

} // namespace sandbox
