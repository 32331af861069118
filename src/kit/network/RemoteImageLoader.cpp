#include "kit/network/RemoteImageLoader.h"

#include "kit/core/Clock.h"
#include "kit/data/OwnerOnlyFiles.h"
#include "kit/network/NetworkAccess.h"
#include "kit/network/PictureDecoder.h"
#include "kit/screens/Application.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>

#include <memory>
#include <mutex>

namespace kit {

namespace {
constexpr int kTransferTimeoutMs = 30000;
constexpr qint64 kDiskCacheBytes = 100LL * 1024 * 1024;

// The disk cache lays out its folders when it is given its directory, with the modes the umask
// leaves (0755 as a rule); they are made the owner's alone like the rest of the data folder. Its
// files it writes owner-only itself.
void restrictFolders(const QString& directory) {
    QDirIterator folders(directory, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (folders.hasNext())
        QFile::setPermissions(folders.next(), OwnerOnlyFiles::kFolder);
}
} // namespace

// Shared by the loader and its decodes on worker threads, so that a decode ending after the loader
// went tells no one.
struct RemoteImageLoader::DecodeInbox {
    std::mutex mutex;
    RemoteImageLoader* loader = nullptr;
};

RemoteImageLoader* RemoteImageLoader::shared() {
    static RemoteImageLoader* loader =
        new RemoteImageLoader(Application::dataFile(QStringLiteral("image-cache")));
    return loader;
}

RemoteImageLoader::RemoteImageLoader(const QString& cacheDirectory, QObject* parent)
    : QObject(parent)
    , m_network(NetworkAccess::create(this))
    , m_diskCache(new QNetworkDiskCache(this))
    , m_inbox(std::make_shared<DecodeInbox>()) {
    m_inbox->loader = this;
    // The disk cache names its files by a hash of the address, never by the address itself.
    OwnerOnlyFiles::makeFolder(cacheDirectory);
    m_diskCache->setCacheDirectory(cacheDirectory);
    restrictFolders(cacheDirectory);
    m_diskCache->setMaximumCacheSize(kDiskCacheBytes);
    m_network->setCache(m_diskCache);
    m_network->setTransferTimeout(kTransferTimeoutMs);
    m_memory.setMaxCost(qsizetype(kDefaultMemoryLimit));
}

RemoteImageLoader::~RemoteImageLoader() {
    {
        const std::lock_guard lock(m_inbox->mutex);
        m_inbox->loader = nullptr;
    }
    for (auto it = m_views.begin(); it != m_views.end(); ++it)
        disconnect(it->destroyed);
    for (const Download& download : std::as_const(m_downloads))
        if (download.reply)
            download.reply->disconnect(this);
}

QString RemoteImageLoader::memoryKey(const QUrl& url) {
    return QStringLiteral("remote:") + url.toString(QUrl::FullyEncoded);
}

quint64 RemoteImageLoader::load(const QUrl& url, Options options, Progress progress,
                                Completion completion) {
    const quint64 id = m_nextId++;
    m_operations.emplace(id, Operation{url, options, std::move(progress), std::move(completion)});

    if (url.isEmpty()) {
        fail(id, kErrorNilUrl, QStringLiteral("Trying to load a nil url"));
        return id;
    }
    // Only web addresses: a file or other scheme from the server must not reach local files.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        fail(id, kErrorUnsupportedUrl, QStringLiteral("Unsupported URL"));
        return id;
    }

    const bool refresh = options.testFlag(RefreshCached);
    const QString key = memoryKey(url);
    if (const Picture* cached = m_memory.object(key)) {
        const QPixmap pixmap = cached->pixmap;
        if (!refresh) {
            deliver(id, pixmap, std::nullopt, CacheType::Memory);
            return id;
        }
        if (revalidationDue(key)) {
            join(id, url, true);
            m_operations.at(id).shown = true;
        }
        m_operations.at(id).memoryAnswerPending = true;
        // A refreshing load answers on the next turn of the event loop, never inside the call: a
        // screen that asks before it lays itself out gets the picture at its laid-out size.
        post(this, [this, id, pixmap] {
            const auto it = m_operations.find(id);
            if (it == m_operations.end())
                return;
            it->second.memoryAnswerPending = false;
            // Still waiting on the revalidation, which reports only a changed picture.
            const bool keep = !it->second.download.isEmpty();
            deliver(id, pixmap, std::nullopt, CacheType::Memory, keep);
        });
        return id;
    }
    join(id, url, refresh);
    return id;
}

void RemoteImageLoader::rememberAsked(const QString& memoryKey) {
    // An address asked longer ago than the revalidation interval is due again, as one never asked:
    // those are dropped once the table grows, so it holds no more than the last minute's addresses.
    if (m_askedAtMs.size() >= kAskedAddressesKept) {
        const qint64 now = Clock::nowMs();
        m_askedAtMs.removeIf([now](const QHash<QString, qint64>::iterator& it) {
            return now - it.value() >= qint64(kRevalidateSeconds * 1000.0) || now < it.value();
        });
    }
    m_askedAtMs.insert(memoryKey, Clock::nowMs());
}

bool RemoteImageLoader::revalidationDue(const QString& memoryKey) const {
    const auto it = m_askedAtMs.constFind(memoryKey);
    return it == m_askedAtMs.cend() ||
           Clock::nowMs() - *it >= qint64(kRevalidateSeconds * 1000.0) || Clock::nowMs() < *it;
}

void RemoteImageLoader::join(quint64 id, const QUrl& url, bool refresh) {
    const QString key = memoryKey(url);
    // A refreshing load must not be answered by one that takes the disk copy as it is.
    const QString downloadKey =
        (refresh ? QStringLiteral("refresh|") : QStringLiteral("cached|")) + key;
    m_operations.at(id).download = downloadKey;
    const auto existing = m_downloads.find(downloadKey);
    if (existing != m_downloads.end()) {
        existing->waiters.push_back(id);
        return;
    }
    if (refresh)
        rememberAsked(key);

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         refresh ? QNetworkRequest::PreferNetwork : QNetworkRequest::PreferCache);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, true);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setRawHeader("Accept", "image/*,*/*;q=0.8");
    QNetworkReply* reply = m_network->get(request);
    m_downloads.insert(downloadKey, Download{reply, {id}, key});
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this, downloadKey](qint64 received, qint64 total) {
                const auto it = m_downloads.constFind(downloadKey);
                if (it == m_downloads.cend())
                    return;
                // A progress callback may cancel a waiter, so the list is copied first.
                const std::vector<quint64> waiters = it->waiters;
                for (const quint64 waiter : waiters) {
                    const auto op = m_operations.find(waiter);
                    if (op == m_operations.end() || op->second.shown || !op->second.progress)
                        continue;
                    const Progress progress = op->second.progress;
                    progress(received, total);
                }
            });
    connect(reply, &QNetworkReply::finished, this,
            [this, downloadKey, reply] { downloadFinished(downloadKey, reply); });
}

QPixmap RemoteImageLoader::cachedImage(const QUrl& url) const {
    QPixmap cached;
    if (url.isEmpty())
        return cached;
    if (const Picture* picture = m_memory.object(memoryKey(url)))
        return picture->pixmap;
    const std::unique_ptr<QIODevice> stored(m_diskCache->data(url));
    if (!stored)
        return cached;
    if (QImage image = decodePicture(stored->readAll()); !image.isNull())
        cached = QPixmap::fromImage(std::move(image));
    return cached;
}

void RemoteImageLoader::fail(quint64 id, int code, const QString& description) {
    post(this, [this, id, code, description] {
        deliver(id, QPixmap(), Error{code, description}, CacheType::None);
    });
}

void RemoteImageLoader::downloadFinished(const QString& downloadKey, QNetworkReply* reply) {
    reply->deleteLater();
    const auto it = m_downloads.find(downloadKey);
    if (it == m_downloads.end() || it->reply != reply)
        return;
    const bool fromCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
    const CacheType cacheType = fromCache ? CacheType::Disk : CacheType::None;
    if (reply->error() != QNetworkReply::NoError) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        finishDownload(downloadKey, QPixmap(),
                       Error{status > 0 ? status : int(reply->error()), reply->errorString()},
                       false, cacheType);
        return;
    }
    QByteArray bytes = reply->readAll();
    const size_t bytesHash = qHash(bytes);
    if (const Picture* known = m_memory.object(it->memoryKey);
        known && known->bytesHash == bytesHash) {
        finishDownload(downloadKey, known->pixmap, std::nullopt, true, cacheType);
        return;
    }
    // A decode takes milliseconds: off the main thread, a screen filling with pictures goes on
    // answering meanwhile. The download stays open, so that loads of the address asked for in
    // the meantime wait for this decode instead of starting another.
    const quint64 decode = m_nextDecode++;
    it->reply = nullptr;
    it->decode = decode;
    QThreadPool::globalInstance()->start([inbox = m_inbox, bytes = std::move(bytes), downloadKey,
                                          decode, bytesHash, cacheType] {
        QImage image = decodePicture(bytes);
        const std::lock_guard lock(inbox->mutex);
        if (RemoteImageLoader* loader = inbox->loader)
            QMetaObject::invokeMethod(
                loader,
                [loader, downloadKey, decode, image = std::move(image), bytesHash,
                 cacheType]() mutable {
                    loader->decoded(downloadKey, decode, std::move(image), bytesHash, cacheType);
                },
                Qt::QueuedConnection);
    });
}

void RemoteImageLoader::decoded(const QString& downloadKey, quint64 decode, QImage image,
                                size_t bytesHash, CacheType cacheType) {
    const auto it = m_downloads.find(downloadKey);
    // Everyone waiting went meanwhile, and perhaps a new download of the address began.
    if (it == m_downloads.end() || it->decode != decode)
        return;
    if (image.isNull()) {
        finishDownload(
            downloadKey, QPixmap(),
            Error{kErrorUndecodable, QStringLiteral("Downloaded image could not be decoded")},
            false, cacheType);
        return;
    }
    const QPixmap pixmap = QPixmap::fromImage(std::move(image));
    const qint64 cost = qint64(pixmap.width()) * pixmap.height() * std::max(pixmap.depth(), 8) / 8;
    m_memory.insert(it->memoryKey, new Picture{pixmap, bytesHash},
                    qsizetype(std::max<qint64>(cost, 1)));
    finishDownload(downloadKey, pixmap, std::nullopt, false, cacheType);
}

void RemoteImageLoader::finishDownload(const QString& downloadKey, const QPixmap& pixmap,
                                       const std::optional<Error>& error, bool unchanged,
                                       CacheType cacheType) {
    const auto it = m_downloads.find(downloadKey);
    if (it == m_downloads.end())
        return;
    const Download download = std::move(*it);
    m_downloads.erase(it);
    for (const quint64 waiter : download.waiters) {
        const auto op = m_operations.find(waiter);
        if (op != m_operations.end())
            op->second.download.clear();
    }
    // Each completion may cancel or start loads, so every waiter is looked up again.
    for (const quint64 waiter : download.waiters) {
        const auto op = m_operations.find(waiter);
        if (op == m_operations.end())
            continue;
        // What a view already shows stays when the server has nothing newer or cannot answer.
        if (op->second.shown && (error || unchanged)) {
            if (!op->second.memoryAnswerPending)
                m_operations.erase(op);
            continue;
        }
        deliver(waiter, pixmap, error, cacheType);
    }
}

void RemoteImageLoader::deliver(quint64 id, const QPixmap& image, const std::optional<Error>& error,
                                CacheType cacheType, bool keep) {
    const auto it = m_operations.find(id);
    if (it == m_operations.end())
        return;
    if (keep) {
        const Completion completion = it->second.completion;
        const QUrl url = it->second.url;
        if (completion)
            completion(image, error, cacheType, url);
        return;
    }
    Operation operation = std::move(it->second);
    m_operations.erase(it);
    if (operation.completion)
        operation.completion(image, error, cacheType, operation.url);
}

void RemoteImageLoader::cancel(quint64 id) {
    drop(id);
}

void RemoteImageLoader::drop(quint64 id) {
    const auto it = m_operations.find(id);
    if (it == m_operations.end())
        return;
    const QString downloadKey = it->second.download;
    m_operations.erase(it);
    if (downloadKey.isEmpty())
        return;
    const auto download = m_downloads.find(downloadKey);
    if (download == m_downloads.end())
        return;
    std::erase(download->waiters, id);
    if (!download->waiters.empty())
        return;
    // No one waits any more: the transfer stops.
    QPointer<QNetworkReply> reply = download->reply;
    m_downloads.erase(download);
    if (reply) {
        reply->disconnect(this);
        NetworkAccess::abortIfRunning(reply);
        reply->deleteLater();
    }
}

void RemoteImageLoader::loadForView(QObject* view, const QUrl& url, Options options,
                                    Progress progress, Completion completion) {
    if (!view)
        return;
    cancelForView(view);
    ViewLoad& entry = m_views[view];
    entry.url = url;
    entry.destroyed = connect(view, &QObject::destroyed, this, [this, view] {
        const auto it = m_views.find(view);
        if (it == m_views.end())
            return;
        cancel(it->id);
        m_views.erase(it);
    });
    // A picture already in memory is answered inside load(), so the id is known before.
    entry.id = m_nextId;
    load(url, options, std::move(progress), std::move(completion));
}

void RemoteImageLoader::cancelForView(QObject* view) {
    const auto it = m_views.find(view);
    if (it == m_views.end())
        return;
    cancel(it->id);
    disconnect(it->destroyed);
    m_views.erase(it);
}

QUrl RemoteImageLoader::urlForView(QObject* view) const {
    return m_views.value(view).url;
}

void RemoteImageLoader::clearMemory() {
    m_memory.clear();
    m_askedAtMs.clear();
}

void RemoteImageLoader::setMemoryLimit(qint64 bytes) {
    m_memory.setMaxCost(qsizetype(std::max<qint64>(bytes, 0)));
}

} // namespace kit
