#pragma once

#include <QString>

#include <mutex>

namespace sandbox {

class IncomingUpload;
class SqliteDb;
class StoreFolder;
class TransactionEngine;
struct SandboxConfig;

// Uploads: a token lives tokenSeconds and stores one file; a key is never replaced by other
// bytes; all files together stay within the configured quota. Tokens are asked for without a
// login: of those that have stored nothing, the mostUnusedTokens newest are kept.
class UploadShelf {
public:
    static constexpr int tokenSeconds = 3600;
    static constexpr int mostUnusedTokens = 1000;
    enum class Upload { Stored, BadToken, TokenUsed, KeyTaken, OverQuota, Failed };

    UploadShelf(const SandboxConfig& config, TransactionEngine& engine, const StoreFolder& folder);

    // Inside a transaction. The oldest token that has stored nothing ends when there are more
    // than mostUnusedTokens.
    QString newToken();
    // Keeps the file under `key` when the token allows it, in transactions of its own; the same
    // key and bytes again are answered Stored.
    Upload keep(const QString& token, const QString& key, IncomingUpload& file, QString* why);

    // Counts the files an earlier version kept towards the quota, and takes their keys.
    static void registerFiles(SqliteDb& db, const QString& filesDir);
    // Removes the expired tokens.
    static void sweep(SqliteDb& db, qint64 now);

private:
    const SandboxConfig& m_config;
    TransactionEngine& m_engine;
    const StoreFolder& m_folder;
    std::mutex m_mutex; // one upload decided and written at a time
};

} // namespace sandbox
