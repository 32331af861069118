#pragma once

#include "kit/network/RemoteImageLoader.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QWidget;

namespace ui {

using RemoteImageOptions = kit::RemoteImageLoader::Options;
using RemoteImageProgress = kit::RemoteImageLoader::Progress;
using RemoteImageCompletion = kit::RemoteImageLoader::Completion;

// Shows the picture at an address in a view: the placeholder first (or, with DelayPlaceholder,
// only if the load fails), then the picture scaled down to the view's width (never up). A new
// address for the same view cancels the previous load. The completion gets the picture as
// loaded, not the scaled copy.
//
// The general form: display puts a picture into the view.
void showRemoteImage(QWidget* view, const std::function<void(const QPixmap&)>& display,
                     const QString& url, const QPixmap& placeholder, RemoteImageOptions options,
                     RemoteImageProgress progress, RemoteImageCompletion completion);

void showRemoteImage(QLabel* view, const QString& url, const QPixmap& placeholder,
                     RemoteImageOptions options, RemoteImageProgress progress,
                     RemoteImageCompletion completion);
void showRemoteImage(QLabel* view, const QString& url, const QPixmap& placeholder,
                     RemoteImageOptions options, RemoteImageCompletion completion);
void showRemoteImage(QLabel* view, const QString& url, const QPixmap& placeholder = QPixmap(),
                     RemoteImageOptions options = {});
void showRemoteImage(QLabel* view, const QString& url, const QPixmap& placeholder,
                     RemoteImageCompletion completion);
void showRemoteImage(QLabel* view, const QString& url, RemoteImageCompletion completion);

// The same, with the picture the caches already hold for the address (memory, else disk) as
// the placeholder, and the given placeholder only when they hold none.
void showRemoteImageWithPreviousCachedImage(QLabel* view, const QString& url,
                                            const QPixmap& placeholder = QPixmap(),
                                            RemoteImageOptions options = {},
                                            RemoteImageProgress progress = {},
                                            RemoteImageCompletion completion = {});

// Loads every address into the view's animation frames: each picture is appended as it arrives
// and the animation starts over from the first frame, a thirtieth of a second a frame. A new
// list, or cancelling, stops the loads still running; frames already shown stay.
void setAnimationImagesWithURLs(QLabel* view, const QStringList& urls);
void cancelCurrentAnimationImagesLoad(QLabel* view);
// The frames the view cycles through now.
QList<QPixmap> animationImages(QLabel* view);

// The address the view last asked for, and cancelling its current load.
QString remoteImageURL(QWidget* view);
void cancelCurrentImageLoad(QWidget* view);

} // namespace ui
