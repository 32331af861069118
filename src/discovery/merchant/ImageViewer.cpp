/*
 * Holds the one shared photo viewer and opens the photo browser over whichever screen was last
 * stored in controller.
 */
#include "discovery/merchant/ImageViewer.h"

#include "kit/screens/PhotoBrowser.h"

ImageViewer* ImageViewer::sharedImageViewer() {
    // A function-local static is built on first use and then shared by every caller.
    static ImageViewer instance;
    return &instance;
}

kit::PhotoBrowser* ImageViewer::showImageViewer(const QStringList& images, int index,
                                                QWidget* view) {
    // The list is kept on the viewer, and the browser is given that stored copy.
    imagearay = images;
    return kit::PhotoBrowser::showOver(controller, imagearay, index, view);
}
