/*
 * Loads a remote picture into a label, refreshing any cached copy, and fits it by scaling to cover
 * the label and cutting the centre out.
 */
#include "discovery/InformationImage.h"

#include "ui/Images.h"
#include "ui/RemoteImage.h"

#include <QLabel>
#include <QPointer>

namespace {
// A 400 by 200 image for a 100 by 100 label scales to 200 by 100 and is cut from x 50; a null
// image or an empty size is returned unchanged.
QPixmap filled(const QPixmap& image, QSize size) {
    if (image.isNull() || size.isEmpty())
        return image;
    const QPixmap scaled =
        image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2,
                       size.width(), size.height());
}
} // namespace

void showInformationImage(QLabel* view, const QString& url, const QString& placeholder) {
    if (!view)
        return;
    view->setAlignment(Qt::AlignCenter);
    // The load may finish after the label is gone; the guarded pointer turns that late result into
    // nothing.
    QPointer<QLabel> label(view);
    ui::showRemoteImage(view,
                        [label](const QPixmap& image) {
                            if (label)
                                label->setPixmap(filled(image, label->size()));
                        },
                        url, ui::imageNamed(placeholder),
                        ui::RemoteImageOptions(kit::RemoteImageLoader::RefreshCached), {}, {});
}
