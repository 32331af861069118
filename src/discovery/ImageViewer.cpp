/*
 * One viewer for the whole program: showImageViewer keeps a copy of the addresses and opens a
 * photo browser over controller, which the caller sets first.
 */
#include "discovery/ImageViewer.h"

#include "kit/PhotoBrowser.h"

ImageViewer* ImageViewer::sharedImageViewer() {
    static ImageViewer instance;
    return &instance;
}

kit::PhotoBrowser* ImageViewer::showImageViewer(const QStringList& images, int index,
                                                QWidget* view) {
    imagearay = images;
    return kit::PhotoBrowser::showOver(controller, imagearay, index, view);
}
