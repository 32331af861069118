#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkDiskCache;

namespace kit {

// Loads remote pictures: decoded pictures in memory (bounded by their pixel bytes, least recently
// used go first) over an HTTP disk cache in the data folder. Loads of one address share one
// download and one decode; decoding runs on a worker thread of the global pool. Answers always
// arrive on the main thread.
class RemoteImageLoader : public QObject {
    Q_OBJECT
public:
    enum Option {
        // Ask the server again; its cache rules decide (a 304 answer serves the disk copy). A
        // picture in memory answers on the next turn of the event loop and is revalidated in
        // the background, at most once per kRevalidateSeconds for an address; when the server
        // has a new picture the completion runs a second time with it.
        RefreshCached = 0x1,
        // For the view helpers: show the placeholder only when the load fails.
        DelayPlaceholder = 0x2,
    };
    Q_DECLARE_FLAGS(Options, Option)

    enum class CacheType { None, Disk, Memory };

    struct Error {
        int code = 0;
        QString description;
    };
    static constexpr int kErrorNilUrl = -1;
    static constexpr int kErrorUnsupportedUrl = -1002;
    static constexpr int kErrorUndecodable = -1100;
    static constexpr double kRevalidateSeconds = 60.0;
    static constexpr qint64 kDefaultMemoryLimit = 32LL * 1024 * 1024;

    using Progress = std::function<void(qint64 received, qint64 expected)>;
    using Completion = std::function<void(const QPixmap& image, const std::optional<Error>& error,
                                          CacheType cacheType, const QUrl& url)>;

    // The app's loader, caching in the data folder.
    static RemoteImageLoader* shared();
    explicit RemoteImageLoader(const QString& cacheDirectory, QObject* parent = nullptr);
    ~RemoteImageLoader() override;

    // Starts a load and returns its number for cancel(). A picture already in memory is answered
    // at once (unless RefreshCached); every other answer comes later.
    quint64 load(const QUrl& url, Options options, Progress progress, Completion completion);
    // The completion of a cancelled load is never called.
    void cancel(quint64 id);

    // One load per view: a new one cancels the view's previous one, so a late answer can never
    // replace a newer picture; a view that goes away cancels its own.
    void loadForView(QObject* view, const QUrl& url, Options options, Progress progress,
                     Completion completion);
    void cancelForView(QObject* view);
    // The address the view last asked for.
    QUrl urlForView(QObject* view) const;

    // The picture of the address as the memory or disk cache holds it now, without asking the
    // network; none when neither has it.
    QPixmap cachedImage(const QUrl& url) const;

    void clearMemory();
    // The bytes of decoded pictures kept in memory at most; a picture larger than the limit is
    // not kept.
    void setMemoryLimit(qint64 bytes);
    qint64 memoryLimit() const { return m_memory.maxCost(); }
    qint64 memoryUsed() const { return m_memory.totalCost(); }
    bool isInMemory(const QUrl& url) const { return m_memory.contains(memoryKey(url)); }
    // Network loads under way (a download being decoded included), each shared by every load of
    // its address.
    int downloadsInFlight() const { return int(m_downloads.size()); }
    QNetworkAccessManager* network() const { return m_network; }

private:
    struct Operation {
        QUrl url;
        Options options;
        Progress progress;
        Completion completion;
        // The download it waits on, if any.
        QString download;
        // Answered from memory; waits only for what a revalidation brings.
        bool shown = false;
        // The memory answer is posted and not yet run.
        bool memoryAnswerPending = false;
    };
    // One network load of an address, shared by every operation waiting on it.
    struct Download {
        QPointer<QNetworkReply> reply;
        std::vector<quint64> waiters;
        QString memoryKey;
        // Set once the bytes are in and being decoded: only that decode may finish it.
        quint64 decode = 0;
    };
    struct DecodeInbox;
    struct Picture {
        QPixmap pixmap;
        // Of the encoded bytes, so an unchanged answer is not decoded again.
        size_t bytesHash = 0;
    };
    struct ViewLoad {
        quint64 id = 0;
        QUrl url;
        QMetaObject::Connection destroyed;
    };

    void fail(quint64 id, int code, const QString& description);
    void join(quint64 id, const QUrl& url, bool refresh);
    void downloadFinished(const QString& key, QNetworkReply* reply);
    void decoded(const QString& downloadKey, quint64 decode, QImage image, size_t bytesHash,
                 CacheType cacheType);
    // Ends the download and answers everyone waiting on it.
    void finishDownload(const QString& downloadKey, const QPixmap& pixmap,
                        const std::optional<Error>& error, bool unchanged, CacheType cacheType);
    // Runs the completion; the operation ends unless keep is set.
    void deliver(quint64 id, const QPixmap& image, const std::optional<Error>& error,
                 CacheType cacheType, bool keep = false);
    void drop(quint64 id);
    bool revalidationDue(const QString& memoryKey) const;
    void rememberAsked(const QString& memoryKey);
    static constexpr qsizetype kAskedAddressesKept = 256;
    static QString memoryKey(const QUrl& url);

    QNetworkAccessManager* m_network = nullptr;
    QNetworkDiskCache* m_diskCache = nullptr;
    quint64 m_nextId = 1;
    quint64 m_nextDecode = 1;
    std::shared_ptr<DecodeInbox> m_inbox;
    std::unordered_map<quint64, Operation> m_operations;
    QHash<QString, Download> m_downloads;
    QCache<QString, Picture> m_memory;
    // When an address was last asked of the server (clock milliseconds).
    QHash<QString, qint64> m_askedAtMs;
    QHash<QObject*, ViewLoad> m_views;
};

} // namespace kit

Q_DECLARE_OPERATORS_FOR_FLAGS(kit::RemoteImageLoader::Options)
