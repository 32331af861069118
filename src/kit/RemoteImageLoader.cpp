/*
 * Loads pictures over http or https, with a memory cache and a disk cache in front. Each load gets
 * an id and an operation entry that deliver removes before calling the completion, so each id
 * completes at most once. A memory hit completes inside load, bad addresses fail through post, and
 * network replies end in finished, which decodes the data and fills the memory cache. cancel
 * removes the entry and detaches the reply, so nothing is delivered for that id afterwards. The
 * view calls keep one load per object and cancel it when a new one starts or the object is
 * destroyed.
 */
#include "kit/RemoteImageLoader.h"

#include "kit/Application.h"
#include "kit/Clock.h"
#include "kit/NetworkAccess.h"
#include "kit/OwnerOnlyFiles.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmapCache>

#include <memory>

namespace kit {

namespace {
// The limit is in milliseconds: 30 seconds per transfer.
constexpr int kTransferTimeoutMs = 30000;
// 100 MiB of disk cache.
constexpr qint64 kDiskCacheBytes = 100LL * 1024 * 1024;
} // namespace

RemoteImageLoader* RemoteImageLoader::shared() {
    // Created on first call, with no parent; its cache folder is image-cache in the data
    // directory.
    static RemoteImageLoader* loader =
        new RemoteImageLoader(Application::dataFile(QStringLiteral("image-cache")));
    return loader;
}

RemoteImageLoader::RemoteImageLoader(const QString& cacheDirectory, QObject* parent)
    : QObject(parent)
    , m_network(NetworkAccess::create(this))
    , m_diskCache(new QNetworkDiskCache(this)) {
    // The disk cache names its files by a hash of the address, never by the address itself.
    OwnerOnlyFiles::makeFolder(cacheDirectory);
    m_diskCache->setCacheDirectory(cacheDirectory);
    m_diskCache->setMaximumCacheSize(kDiskCacheBytes);
    m_network->setCache(m_diskCache);
    m_network->setTransferTimeout(kTransferTimeoutMs);
}

RemoteImageLoader::~RemoteImageLoader() {
    for (auto it = m_views.begin(); it != m_views.end(); ++it)
        disconnect(it->destroyed);
}

QString RemoteImageLoader::memoryKey(const QUrl& url) {
    // Full encoding gives one key per encoded address; the prefix sets these keys apart within the
    // process-wide QPixmapCache.
    return QStringLiteral("remote:") + url.toString(QUrl::FullyEncoded);
}

quint64 RemoteImageLoader::load(const QUrl& url, Options options, Progress progress,
                                Completion completion) {
    // The entry exists before any check, so every early failure still finds it in deliver.
    const quint64 id = m_nextId++;
    m_operations.emplace(
        id, Operation{url, options, std::move(progress), std::move(completion), nullptr});

    if (url.isEmpty()) {
        fail(id, kErrorNilUrl, QStringLiteral("Trying to load a nil url"));
        return id;
    }
    // Only web addresses: a file or other scheme from the server must not reach local files.
    const QString scheme = url.scheme().toLower();
    // A host is required too, so an address such as "http:" alone is refused.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        fail(id, kErrorUnsupportedUrl, QStringLiteral("Unsupported URL"));
        return id;
    }

    // RefreshCached skips the memory cache and makes the request prefer the network.
    if (!options.testFlag(RefreshCached)) {
        QPixmap cached;
        if (QPixmapCache::find(memoryKey(url), &cached)) {
            // A memory hit reaches the completion before load returns.
            deliver(id, cached, std::nullopt, CacheType::Memory);
            return id;
        }
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         options.testFlag(RefreshCached) ? QNetworkRequest::PreferNetwork
                                                         : QNetworkRequest::PreferCache);
    // Every answer may be saved to the disk cache, even for refreshing loads.
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, true);
    // Redirects are followed unless they would go from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setRawHeader("Accept", "image/*,*/*;q=0.8");
    QNetworkReply* reply = m_network->get(request);
    // The reply is kept so that cancel can abort it.
    m_operations.at(id).reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this, id](qint64 received, qint64 total) {
                // Progress for a cancelled or finished id finds no entry and is dropped.
                const auto it = m_operations.find(id);
                if (it != m_operations.end() && it->second.progress)
                    it->second.progress(received, total);
            });
    connect(reply, &QNetworkReply::finished, this, [this, id, reply] { finished(id, reply); });
    return id;
}

QPixmap RemoteImageLoader::cachedImage(const QUrl& url) const {
    QPixmap cached;
    // An empty address returns a null pixmap; otherwise memory is tried first, then the disk
    // cache.
    if (url.isEmpty() || QPixmapCache::find(memoryKey(url), &cached))
        return cached;
    const std::unique_ptr<QIODevice> stored(m_diskCache->data(url));
    QImage image;
    // A picture decoded from disk is not put into the memory cache.
    if (stored && image.loadFromData(stored->readAll()))
        cached = QPixmap::fromImage(std::move(image));
    return cached;
}

void RemoteImageLoader::fail(quint64 id, int code, const QString& description) {
    post(this, [this, id, code, description] {
        deliver(id, QPixmap(), Error{code, description}, CacheType::None);
    });
}

void RemoteImageLoader::finished(quint64 id, QNetworkReply* reply) {
    // Scheduling the delete first frees the reply on every path below.
    reply->deleteLater();
    if (m_operations.find(id) == m_operations.end())
        return;
    const bool fromCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
    // An answer served from the disk cache is reported as Disk, even when it is an error.
    const CacheType cacheType = fromCache ? CacheType::Disk : CacheType::None;
    if (reply->error() != QNetworkReply::NoError) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The code is the HTTP status when there is one, such as 404; otherwise it is the
        // QNetworkReply error number.
        deliver(id, QPixmap(),
                Error{status > 0 ? status : int(reply->error()), reply->errorString()}, cacheType);
        return;
    }
    QImage image;
    if (!image.loadFromData(reply->readAll())) {
        deliver(id, QPixmap(),
                Error{kErrorUndecodable, QStringLiteral("Downloaded image could not be decoded")},
                cacheType);
        return;
    }
    const QPixmap pixmap = QPixmap::fromImage(std::move(image));
    // The picture is stored under the requested address, not the address of any redirect.
    QPixmapCache::insert(memoryKey(m_operations.at(id).url), pixmap);
    deliver(id, pixmap, std::nullopt, cacheType);
}

void RemoteImageLoader::deliver(quint64 id, const QPixmap& image, const std::optional<Error>& error,
                                CacheType cacheType) {
    const auto it = m_operations.find(id);
    if (it == m_operations.end())
        return;
    // Erasing before the call lets the completion start or cancel loads freely, and a second
    // deliver for the id finds nothing.
    Operation operation = std::move(it->second);
    m_operations.erase(it);
    if (operation.completion)
        operation.completion(image, error, cacheType, operation.url);
}

void RemoteImageLoader::cancel(quint64 id) {
    const auto it = m_operations.find(id);
    if (it == m_operations.end())
        return;
    // The reply may already be gone; the guarded pointer then tests false.
    QPointer<QNetworkReply> reply = it->second.reply;
    m_operations.erase(it);
    if (reply) {
        // Disconnecting first means finished never runs for this id.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void RemoteImageLoader::loadForView(QObject* view, const QUrl& url, Options options,
                                    Progress progress, Completion completion) {
    if (!view)
        return;
    // Any earlier load for this view is cancelled, so each view has at most one.
    cancelForView(view);
    ViewLoad& entry = m_views[view];
    entry.url = url;
    // The view's destruction cancels its load and forgets the view.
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
    // The entry outlives the load, so this returns the view's last address until it is cancelled
    // or destroyed; an unknown view gives an empty address.
    return m_views.value(view).url;
}

void RemoteImageLoader::clearMemory() {
    // This clears the whole process-wide pixmap cache, not only pictures from this loader.
    QPixmapCache::clear();
}

} // namespace kit
