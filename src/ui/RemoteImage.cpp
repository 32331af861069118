#include "ui/RemoteImage.h"

#include "ui/ImageHelpers.h"

#include "kit/Clock.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QThread>

namespace ui {

using kit::RemoteImageLoader;

void showRemoteImage(QWidget* view, const std::function<void(const QPixmap&)>& display,
                     const QString& url, const QPixmap& placeholder, RemoteImageOptions options,
                     RemoteImageProgress progress, RemoteImageCompletion completion) {
    if (!view || !display)
        return;
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        kit::post(view, [=] {
            showRemoteImage(view, display, url, placeholder, options, progress, completion);
        });
        return;
    }
    const bool delayPlaceholder = options.testFlag(RemoteImageLoader::DelayPlaceholder);
    if (!delayPlaceholder)
        display(placeholder);
    const QUrl address = url.isEmpty() ? QUrl() : QUrl(url.trimmed(), QUrl::TolerantMode);
    QPointer<QWidget> target(view);
    RemoteImageLoader::shared()->loadForView(
        view, address, options, std::move(progress),
        [target, display, placeholder, delayPlaceholder,
         completion](const QPixmap& image, const std::optional<RemoteImageLoader::Error>& error,
                     RemoteImageLoader::CacheType cacheType, const QUrl& loaded) {
            if (!target)
                return;
            if (!image.isNull()) {
                display(imageResizeWithWidthScaleSize(image, QSizeF(target->size())));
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

QString remoteImageURL(QWidget* view) {
    return RemoteImageLoader::shared()->urlForView(view).toString();
}

void cancelCurrentImageLoad(QWidget* view) {
    RemoteImageLoader::shared()->cancelForView(view);
}

} // namespace ui
