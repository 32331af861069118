#include "StoreSchema.h"

#include "DemoAccounts.h"
#include "SqliteDb.h"
#include "StateFileConversion.h"
#include "StoreFolder.h"
#include "UploadShelf.h"

#include <QFile>
#include <QStringList>

namespace sandbox {

namespace {

const char* const schema = R"(
CREATE TABLE meta(key TEXT PRIMARY KEY, value) WITHOUT ROWID;
CREATE TABLE users(phone TEXT PRIMARY KEY, record TEXT NOT NULL);
CREATE TABLE sessions(token TEXT PRIMARY KEY, phone TEXT NOT NULL, expiry INTEGER NOT NULL);
CREATE INDEX sessions_by_phone ON sessions(phone);
CREATE INDEX sessions_by_expiry ON sessions(expiry);
CREATE TABLE codes(purpose TEXT NOT NULL, phone TEXT NOT NULL, code TEXT NOT NULL,
                   expiry INTEGER NOT NULL, wrong INTEGER NOT NULL DEFAULT 0,
                   PRIMARY KEY(purpose, phone));
CREATE INDEX codes_by_expiry ON codes(expiry);
CREATE TABLE upload_tokens(token TEXT PRIMARY KEY, expiry INTEGER NOT NULL, key TEXT,
                           digest TEXT);
CREATE INDEX upload_tokens_by_expiry ON upload_tokens(expiry);
CREATE TABLE uploads(key TEXT PRIMARY KEY, size INTEGER NOT NULL, digest TEXT NOT NULL);
CREATE TABLE merchant_comments(id INTEGER PRIMARY KEY, mch_code TEXT NOT NULL,
                               record TEXT NOT NULL);
CREATE INDEX merchant_comments_by_merchant ON merchant_comments(mch_code);
)";

// Added since the format was first written; a store of the same format made before gets them at
// its next start.
const char* const additions = R"(
CREATE INDEX IF NOT EXISTS upload_tokens_unused ON upload_tokens(expiry) WHERE key IS NULL;
CREATE TABLE IF NOT EXISTS sign_in_failures(phone TEXT PRIMARY KEY, wrong INTEGER NOT NULL,
                                            last INTEGER NOT NULL);
)";

// The tables of the first format: a store of that format has them all.
const char* const tables[] = {"meta",          "users",   "sessions",         "codes",
                              "upload_tokens", "uploads", "merchant_comments"};

} // namespace

QString StoreSchema::problem(SqliteDb& db, const QString& file) {
    QStringList present;
    {
        auto rows = db.prepare("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT "
                               "LIKE 'sqlite_%' ORDER BY name");
        while (rows.next())
            present << rows.text(0);
    }
    if (present.isEmpty())
        return {};
    const QString elsewhere =
        QStringLiteral("%1 was not made by qvb-sandbox (it holds the tables %2): give the "
                       "sandbox a data folder of its own, or move the file out of this one")
            .arg(file, present.join(QStringLiteral(", ")));
    if (!present.contains(QStringLiteral("meta")))
        return elsewhere;
    QString kept;
    {
        auto row = db.prepare("SELECT value FROM meta WHERE key = 'format'");
        if (!row.next())
            return elsewhere;
        kept = row.text(0);
    }
    if (kept != QString::number(format))
        return QStringLiteral("%1 is a store of the format %2, which this qvb-sandbox does not "
                              "know (it knows %3): start the qvb-sandbox that made it, or move "
                              "it out of the data folder to start with a new store")
            .arg(file, kept)
            .arg(format);
    for (const char* table : tables) {
        if (!present.contains(QLatin1String(table)))
            return QStringLiteral("%1 is damaged (it has no table %2): move it out of the data "
                                  "folder (keep it if its data matters) to start with a new "
                                  "store from the demo data, or put back a copy")
                .arg(file, QLatin1String(table));
    }
    return {};
}

bool StoreSchema::isMade(SqliteDb& db) {
    auto meta = db.prepare("SELECT 1 FROM sqlite_schema WHERE name = 'meta'");
    return meta.next();
}

void StoreSchema::make(SqliteDb& db, const StoreFolder& folder,
                       const std::vector<DemoUser>& demoUsers) {
    if (isMade(db)) {
        db.exec(additions);
        DemoAccounts::addMissing(db, demoUsers);
        return;
    }
    db.exec(schema);
    db.exec(additions);
    db.prepare("INSERT INTO meta(key, value) VALUES('format', ?), ('nextId', 100000)")
        .bind(1, qint64(format))
        .run();
    for (const DemoUser& u : demoUsers)
        DemoAccounts::put(db, u);
    if (QFile::exists(folder.statePath()))
        StateFileConversion::convert(db, folder.statePath());
    // Files an earlier version kept count towards the quota, and their keys are taken.
    UploadShelf::registerFiles(db, folder.filesDir());
}

} // namespace sandbox
