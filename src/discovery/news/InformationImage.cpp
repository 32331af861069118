/*
 * Loads a remote picture into a label with centred alignment, and when the picture arrives, scales
 * it to cover the label's size at that moment.
 */
#include "discovery/news/InformationImage.h"

#include "kit/drawing/View.h"
#include "ui/Images.h"
#include "ui/RemoteImage.h"

#include <QLabel>
#include <QPointer>

void showInformationImage(QLabel* view, const QString& url, const QString& placeholder) {
    if (!view)
        return;
    view->setAlignment(Qt::AlignCenter);
    // The guarded pointer becomes null if the label is destroyed while the load is still running,
    // and the callback then does nothing.
    QPointer<QLabel> label(view);
    ui::showRemoteImage(view,
                        [label](const QPixmap& image) {
                            if (label)
                                label->setPixmap(kit::coveringPicture(image, label->size()));
                        },
                        url, ui::imageNamed(placeholder),
                        ui::RemoteImageOptions(kit::RemoteImageLoader::RefreshCached), {}, {});
}
