/*
 * Keeps uploaded files, and the tokens that allow them, in the upload_tokens and uploads tables
 * through the TransactionEngine. newToken() adds a token inside the caller's transaction and trims
 * the unused ones. keep() first decides in one transaction whether the token, key and quota allow
 * the file, then moves the file into place and records it in a second, writing transaction,
 * holding m_mutex over both. registerFiles() and sweep() work on a database handed to them.
 */
#include "UploadShelf.h"

#include "ExpiringRows.h"
#include "IncomingUpload.h"
#include "RandomToken.h"
#include "SandboxConfig.h"
#include "SqliteDb.h"
#include "StoreFolder.h"
#include "StoreTransaction.h"
#include "TransactionEngine.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <optional>

namespace sandbox {

namespace {

// Hex MD5 of the whole file, the form of digest stored in uploads.
QString digestOf(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

} // namespace

UploadShelf::UploadShelf(const SandboxConfig& config, TransactionEngine& engine,
                         const StoreFolder& folder)
    : m_config(config)
    , m_engine(engine)
    , m_folder(folder) {}

// Each regular file in the folder gets a row, and INSERT OR IGNORE leaves a key already recorded
// as it is. Every file is read whole into memory to be hashed, and one that cannot be opened
// aborts with StoreError.
void UploadShelf::registerFiles(SqliteDb& db, const QString& filesDir) {
    const QFileInfoList files = QDir(filesDir).entryInfoList(QDir::Files);
    for (const QFileInfo& file : files) {
        QFile f(file.filePath());
        if (!f.open(QIODevice::ReadOnly))
            throw StoreError("cannot read " + file.filePath().toStdString());
        db.prepare("INSERT OR IGNORE INTO uploads(key, size, digest) VALUES(?, ?, ?)")
            .bind(1, file.fileName())
            .bind(2, file.size())
            .bind(3, digestOf(f.readAll()))
            .run();
    }
}

// Drops every token at or past its expiry, whether used or not.
void UploadShelf::sweep(SqliteDb& db, qint64 now) {
    db.prepare("DELETE FROM upload_tokens WHERE expiry <= ?").bind(1, now).run();
}

QString UploadShelf::newToken() {
    StoreTransaction& t = m_engine.current();
    // Marks the transaction as writing before anything changes, so a run begun on a reader starts
    // again as the writer.
    t.needWrite();
    const qint64 at = m_config.now();
    sweep(t.db, at);
    const QString token = RandomToken::hex(12);
    // The expiry is in milliseconds: a token made at T holds until T + 3600000.
    t.db.prepare("INSERT INTO upload_tokens(token, expiry) VALUES(?, ?)")
        .bind(1, token)
        .bind(2, at + qint64(tokenSeconds) * 1000)
        .run();
    // Through the index of the unused tokens: however many tokens were asked for, the walk is of
    // the kept ones.
    ExpiringRows::keepNewest(t.db, "upload_tokens", "key IS NULL", mostUnusedTokens);
    return token;
}

UploadShelf::Upload UploadShelf::keep(const QString& token, const QString& key,
                                      IncomingUpload& file, QString* why) {
    const QString digest = file.digest();
    // Decided and written one at a time, so two uploads cannot both take a key or the last
    // room under the quota; API changes do not wait for it.
    std::lock_guard uploads(m_mutex);
    // Set only when the read decides. Left empty, it means the file is new and fits the quota.
    std::optional<Upload> verdict;
    bool known = false;
    QString failure;
    const bool read = m_engine.run(
        [&] {
            SqliteDb& db = m_engine.current().db;
            auto grant = db.prepare("SELECT key, digest FROM upload_tokens WHERE token = ? AND "
                                    "expiry > ?");
            grant.bind(1, token).bind(2, m_config.now());
            if (!grant.next()) {
                verdict = Upload::BadToken;
            } else if (!grant.isNull(0)) {
                // A resent upload: the same file again is done already.
                verdict = grant.text(0) == key && grant.text(1) == digest ? Upload::Stored
                                                                          : Upload::TokenUsed;
                // Marks a verdict taken from the token itself, which ends keep() without a second
                // transaction.
                known = true;
            }
            if (verdict)
                return;
            auto kept = db.prepare("SELECT digest FROM uploads WHERE key = ?");
            kept.bind(1, key);
            // The key already holds bytes. The same digest counts as Stored, but unlike a resent
            // upload the token is still marked as used below, with no file moved and no row added.
            if (kept.next()) {
                verdict = kept.text(0) == digest ? Upload::Stored : Upload::KeyTaken;
                return;
            }
            auto used = db.prepare("SELECT coalesce(sum(size), 0) FROM uploads");
            used.next();
            // With 99 MB stored, a 2 MB file and a 100 MB quota, 101 MB is over the quota.
            if (used.number(0) + file.size() > m_config.uploadQuotaBytes)
                verdict = Upload::OverQuota;
        },
        &failure);
    if (!read) {
        *why = failure;
        return Upload::Failed;
    }
    if (verdict && (*verdict != Upload::Stored || known))
        return *verdict;
    // The file is moved to its key before the writing transaction and removed again if that
    // transaction fails.
    const bool isNew = !verdict;
    if (isNew && !file.keepAs(key, why))
        return Upload::Failed;
    const bool kept = m_engine.run(
        [&] {
            StoreTransaction& t = m_engine.current();
            t.needWrite();
            t.db.prepare("UPDATE upload_tokens SET key = ?, digest = ? WHERE token = ?")
                .bind(1, key)
                .bind(2, digest)
                .bind(3, token)
                .run();
            if (isNew)
                t.db.prepare("INSERT INTO uploads(key, size, digest) VALUES(?, ?, ?)")
                    .bind(1, key)
                    .bind(2, file.size())
                    .bind(3, digest)
                    .run();
        },
        &failure);
    if (!kept) {
        // The key was free: taking the file away again leaves everything as before.
        if (isNew)
            QFile::remove(m_folder.filesDir() + '/' + key);
        *why = failure;
        return Upload::Failed;
    }
    return Upload::Stored;
}

} // namespace sandbox
