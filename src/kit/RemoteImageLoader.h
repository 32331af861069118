#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>
#include <unordered_map>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkDiskCache;

namespace kit {

// Loads remote pictures: a memory layer over an HTTP disk cache in the data folder. Answers
// always arrive on the main thread.
class RemoteImageLoader : public QObject {
    Q_OBJECT
public:
    enum Option {
        // Ask the server again; its cache rules decide (a 304 answer serves the disk copy).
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
    QNetworkAccessManager* network() const { return m_network; }

private:
    struct Operation {
        QUrl url;
        Options options;
        Progress progress;
        Completion completion;
        QPointer<QNetworkReply> reply;
    };
    struct ViewLoad {
        quint64 id = 0;
        QUrl url;
        QMetaObject::Connection destroyed;
    };

    void fail(quint64 id, int code, const QString& description);
    void finished(quint64 id, QNetworkReply* reply);
    void deliver(quint64 id, const QPixmap& image, const std::optional<Error>& error,
                 CacheType cacheType);
    static QString memoryKey(const QUrl& url);

    QNetworkAccessManager* m_network = nullptr;
    QNetworkDiskCache* m_diskCache = nullptr;
    quint64 m_nextId = 1;
    std::unordered_map<quint64, Operation> m_operations;
    QHash<QObject*, ViewLoad> m_views;
};

} // namespace kit

Q_DECLARE_OPERATORS_FOR_FLAGS(kit::RemoteImageLoader::Options)
