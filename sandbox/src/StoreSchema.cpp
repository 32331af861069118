/*
 * Creates the store's tables once, inside a writing transaction, and fills them. It writes the
 * format and id counter into meta, adds the demo users, converts the old state file if present,
 * and registers files already in the uploads folder. A store that already has a meta table only
 * gets the demo users it lacks.
 */
#include "StoreSchema.h"

#include "DemoAccounts.h"
#include "SqliteDb.h"
#include "StateFileConversion.h"
#include "StoreFolder.h"
#include "UploadShelf.h"

#include <QFile>

namespace sandbox {

namespace {

// Written into meta under the key 'format' when the tables are made.
constexpr int storeFormat = 1;

// Codes are keyed on (purpose, phone), so a store holds one code per pair; the expiry indexes let
// expired rows be found without a full scan.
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

} // namespace

void StoreSchema::make(SqliteDb& db, const StoreFolder& folder,
                       const std::vector<DemoUser>& demoUsers) {
    bool made = false;
    {
        // Only the meta table marks a store as made; the braces reset this statement before any
        // other runs.
        auto format = db.prepare("SELECT 1 FROM sqlite_schema WHERE name = 'meta'");
        made = format.next();
    }
    if (made) {
        DemoAccounts::addMissing(db, demoUsers);
        return;
    }
    db.exec(schema);
    // Ids start at 100000; a larger nextId from the state file raises the counter in the
    // conversion below.
    db.prepare("INSERT INTO meta(key, value) VALUES('format', ?), ('nextId', 100000)")
        .bind(1, qint64(storeFormat))
        .run();
    // Demo users are put before the state file is read, so users from the earlier run replace
    // shipped accounts with the same phone.
    for (const DemoUser& u : demoUsers)
        DemoAccounts::put(db, u);
    if (QFile::exists(folder.statePath()))
        StateFileConversion::convert(db, folder.statePath());
    // Files an earlier version kept count towards the quota, and their keys are taken.
    UploadShelf::registerFiles(db, folder.filesDir());
}

} // namespace sandbox
