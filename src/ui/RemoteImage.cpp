/*
 * Puts remote pictures into views. showRemoteImage shows the placeholder, asks the shared
 * RemoteImageLoader for the picture tied to the view, and on arrival passes a copy fitted to the
 * view's size, cached in QPixmapCache, to a display callback; the QLabel overloads supply a
 * callback that sets the label's pixmap. AnimationFrames, an unnamed child object found by object
 * name, collects frames from several loads and cycles them on a timer. It is parented to its
 * label, so it and its pending loads end with the label.
 */
#include "ui/RemoteImage.h"

#include "ui/ImageHelpers.h"

#include "kit/core/Clock.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmapCache>
#include <QPointer>
#include <QThread>

#include <memory>
#include <utility>

namespace ui {

using kit::RemoteImageLoader;

namespace {

// Rows scrolled back into view show the same pictures at the same sizes again and again: each
// fitted copy is made once and kept in the pixmap cache, keyed by the picture it came from.
QPixmap fittedToView(const QPixmap& image, const QSizeF& size) {
    // The key joins the source picture's cacheKey with the target size, so the same picture at a
    // new size, or a new picture at the same size, gets its own entry.
    const QString key = QStringLiteral("ui.fitted:%1:%2x%3")
                            .arg(image.cacheKey())
                            .arg(size.width())
                            .arg(size.height());
    QPixmap fitted;
    if (QPixmapCache::find(key, &fitted))
        return fitted;
    fitted = imageResizeWithWidthScaleSize(image, size);
    // When the resize hands back the picture itself (same cacheKey) there is no new copy worth
    // caching.
    if (fitted.cacheKey() != image.cacheKey())
        QPixmapCache::insert(key, fitted);
    return fitted;
}

} // namespace

void showRemoteImage(QWidget* view, const std::function<void(const QPixmap&)>& display,
                     const QString& url, const QPixmap& placeholder, RemoteImageOptions options,
                     RemoteImageProgress progress, RemoteImageCompletion completion) {
    if (!view || !display)
        return;
    // Anything off the application's main thread is handed to kit::post and this call returns; the
    // body below runs only when the current thread is the main one.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        kit::post(view, [=] {
            showRemoteImage(view, display, url, placeholder, options, progress, completion);
        });
        return;
    }
    const bool delayPlaceholder = options.testFlag(RemoteImageLoader::DelayPlaceholder);
    if (!delayPlaceholder)
        display(placeholder);
    // Empty text gives an empty QUrl; otherwise surrounding spaces are trimmed and the address is
    // parsed tolerantly.
    const QUrl address = url.isEmpty() ? QUrl() : QUrl(url.trimmed(), QUrl::TolerantMode);
    // The loader may call back after the view is gone; the QPointer turns that into a no-op, which
    // matters because display may hold a raw pointer to the view.
    QPointer<QWidget> target(view);
    RemoteImageLoader::shared()->loadForView(
        view, address, options, std::move(progress),
        [target, display, placeholder, delayPlaceholder,
         completion](const QPixmap& image, const std::optional<RemoteImageLoader::Error>& error,
                     RemoteImageLoader::CacheType cacheType, const QUrl& loaded) {
            if (!target)
                return;
            if (!image.isNull()) {
                // Fitting uses the view's size when the picture arrives, not when it was asked
                // for.
                display(fittedToView(image, QSizeF(target->size())));
                target->updateGeometry();
            } else if (delayPlaceholder) {
                display(placeholder);
                target->updateGeometry();
            }
            if (completion)
                completion(image, error, cacheType, loaded);
        });
}

namespace {
// Captures the label as a raw pointer; the QPointer check in the completion keeps it from being
// used after the label is destroyed.
std::function<void(const QPixmap&)> labelDisplay(QLabel* label) {
    return [label](const QPixmap& image) { label->setPixmap(image); };
}
} // namespace

void showRemoteImage(QLabel* view, const QString& url, const QPixmap& placeholder,
                     RemoteImageOptions options, RemoteImageProgress progress,
                     RemoteImageCompletion completion) {
    if (!view)
        return;
    showRemoteImage(static_cast<QWidget*>(view), labelDisplay(view), url, placeholder, options,
                    std::move(progress), std::move(completion));
}

void showRemoteImage(QLabel* view, const QString& url, const QPixmap& placeholder,
                     RemoteImageOptions options, RemoteImageCompletion completion) {
    showRemoteImage(view, url, placeholder, options, {}, std::move(completion));
}

void showRemoteImage(QLabel* view, const QString& url, const QPixmap& placeholder,
                     RemoteImageOptions options) {
    showRemoteImage(view, url, placeholder, options, {}, {});
}

void showRemoteImage(QLabel* view, const QString& url, const QPixmap& placeholder,
                     RemoteImageCompletion completion) {
    showRemoteImage(view, url, placeholder, {}, {}, std::move(completion));
}

void showRemoteImage(QLabel* view, const QString& url, RemoteImageCompletion completion) {
    showRemoteImage(view, url, QPixmap(), {}, {}, std::move(completion));
}

void showRemoteImageWithPreviousCachedImage(QLabel* view, const QString& url,
                                            const QPixmap& placeholder, RemoteImageOptions options,
                                            RemoteImageProgress progress,
                                            RemoteImageCompletion completion) {
    // The address is formed exactly as showRemoteImage forms it, so the cache lookup uses the same
    // key the load will use.
    const QUrl address = url.isEmpty() ? QUrl() : QUrl(url.trimmed(), QUrl::TolerantMode);
    const QPixmap previous = RemoteImageLoader::shared()->cachedImage(address);
    showRemoteImage(view, url, previous.isNull() ? placeholder : previous, options,
                    std::move(progress), std::move(completion));
}

namespace {

constexpr double kFrameSeconds = 1.0 / 30;

// The frames of one view and the loads that still add to them; it goes with its view.
class AnimationFrames : public QObject {
public:
    explicit AnimationFrames(QLabel* view)
        : QObject(view)
        , m_view(view)
        , m_timer(new kit::Timer(this)) {
        setObjectName(QStringLiteral("animationFrames"));
    }
    ~AnimationFrames() override { cancelLoads(); }

    // With make false a view that never had frames gives null, so the read and cancel helpers
    // never create an object.
    static AnimationFrames* of(QLabel* view, bool make) {
        if (!view)
            return nullptr;
        auto* frames = dynamic_cast<AnimationFrames*>(view->findChild<QObject*>(
            QStringLiteral("animationFrames"), Qt::FindDirectChildrenOnly));
        return frames || !make ? frames : new AnimationFrames(view);
    }

    // Cancels the previous list's loads first; frames already appended stay.
    void load(const QStringList& urls) {
        cancelLoads();
        for (const QString& url : urls) {
            const QUrl address = url.isEmpty() ? QUrl() : QUrl(url.trimmed(), QUrl::TolerantMode);
            QPointer<AnimationFrames> self(this);
            // Shared so that the callback, which may run after load returns, reads the id assigned
            // below.
            auto id = std::make_shared<quint64>(0);
            *id = RemoteImageLoader::shared()->load(
                address, {}, {},
                [self, id](const QPixmap& image, const std::optional<RemoteImageLoader::Error>&,
                           RemoteImageLoader::CacheType, const QUrl&) {
                    if (!self)
                        return;
                    self->m_loads.removeOne(*id);
                    if (!image.isNull())
                        self->append(image);
                });
            // A picture in memory has been appended already; cancelling its finished load is
            // harmless.
            m_loads.append(*id);
        }
    }

    void cancelLoads() {
        for (quint64 id : std::exchange(m_loads, {}))
            RemoteImageLoader::shared()->cancel(id);
    }

    const QList<QPixmap>& frames() const { return m_frames; }

private:
    // Each new frame restarts the cycle at frame 0 and restarts the timer, so the animation always
    // begins from the first picture. With 3 frames at index 2, the next tick gives (2 + 1) % 3 =
    // 0.
    void append(const QPixmap& image) {
        m_frames.append(image);
        m_view->updateGeometry();
        m_index = 0;
        m_view->setPixmap(m_frames.first());
        m_timer->start(kFrameSeconds, true, [this] {
            m_index = (m_index + 1) % m_frames.size();
            m_view->setPixmap(m_frames.at(m_index));
        });
    }

    // Not owned; this object is the label's child and ends with it.
    QLabel* m_view;
    kit::Timer* m_timer;
    QList<QPixmap> m_frames;
    // Ids of loads still running, removed as each one completes.
    QList<quint64> m_loads;
    int m_index = 0;
};

} // namespace

void setAnimationImagesWithURLs(QLabel* view, const QStringList& urls) {
    if (AnimationFrames* frames = AnimationFrames::of(view, true))
        frames->load(urls);
}

void cancelCurrentAnimationImagesLoad(QLabel* view) {
    if (AnimationFrames* frames = AnimationFrames::of(view, false))
        frames->cancelLoads();
}

QList<QPixmap> animationImages(QLabel* view) {
    const AnimationFrames* frames = AnimationFrames::of(view, false);
    return frames ? frames->frames() : QList<QPixmap>();
}

QString remoteImageURL(QWidget* view) {
    return RemoteImageLoader::shared()->urlForView(view).toString();
}

void cancelCurrentImageLoad(QWidget* view) {
    RemoteImageLoader::shared()->cancelForView(view);
}

} // namespace ui
