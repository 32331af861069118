#pragma once

#include <QPointer>
#include <QStringList>

class QWidget;

namespace kit {
class PhotoBrowser;
class ViewController;
} // namespace kit

// The one object that opens the photo browser for the merchant screens.
class ImageViewer {
public:
    static ImageViewer* sharedImageViewer();

    // The screen the browser is presented over; set by the caller before each showing.
    QPointer<kit::ViewController> controller;
    QStringList imagearay;

    // Opens the browser on the pictures, at the index, from the view. Nothing opens when there
    // is no screen to present over or no picture.
    kit::PhotoBrowser* showImageViewer(const QStringList& images, int index, QWidget* view);

private:
    ImageViewer() = default;
};
