/*
 * Makes pixmaps from sizes in points at the screen's pixel ratio. The drawing helpers paint into a
 * canvas from transparentCanvas, whose pixel size is the point size times that ratio. The width
 * helpers decide whether to scale and then call resizeImageWithSize. lessThanFrameSize chains
 * those helpers, then encodes the result to bound its byte length. Orientation fixing and tinting
 * work on the one picture they are given.
 */
#include "ui/ImageHelpers.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// The ratio falls back to 1 before a QGuiApplication exists and when the reported ratio is not
// positive, so canvas sizes never collapse to zero or turn negative.
qreal screenScale() {
    const qreal scale = qApp ? qApp->devicePixelRatio() : 1.0;
    return scale > 0 ? scale : 1.0;
}

QPixmap transparentCanvas(const QSizeF& size) {
    const qreal scale = screenScale();
    // Rounds up, but subtracts a tiny epsilon first so floating error adds no pixel: 26 points at
    // ratio 2 give 52 pixels, while 10.5 points at ratio 1.5 give 15.75, rounded up to 16.
    const QSize pixels(int(std::ceil(size.width() * scale - 1e-6)),
                       int(std::ceil(size.height() * scale - 1e-6)));
    if (pixels.isEmpty())
        return QPixmap();
    QPixmap canvas(pixels);
    canvas.setDevicePixelRatio(scale);
    canvas.fill(Qt::transparent);
    return canvas;
}

} // namespace

QPixmap resizeImageWithSize(const QPixmap& image, const QSizeF& size) {
    QPixmap canvas = transparentCanvas(size);
    if (canvas.isNull() || image.isNull())
        return canvas;
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(QPointF(0, 0), size), image, QRectF(image.rect()));
    return canvas;
}

QPixmap imageResizeWithWidthScaleSize(const QPixmap& image, const QSizeF& size) {
    const QSizeF own = image.deviceIndependentSize();
    // Only shrinks: a request no narrower than the picture, or with no width, returns the input
    // unchanged. For example, 400×200 points asked for width 100 gives 100×50.
    if (image.isNull() || !(size.width() < own.width()) || size.width() <= 0)
        return image;
    return resizeImageWithSize(image,
                               QSizeF(size.width(), own.height() * size.width() / own.width()));
}

QPixmap imageResizeWithHeightScaleSize(const QPixmap& image, const QSizeF& size) {
    const QSizeF own = image.deviceIndependentSize();
    // Scales to size's height only when the picture is wider than size's width: 300×600 with size
    // 200×150 gives 75×150.
    if (image.isNull() || !(own.width() > size.width()) || size.height() <= 0)
        return image;
    return resizeImageWithSize(image,
                               QSizeF(own.width() * size.height() / own.height(), size.height()));
}

namespace {

QByteArray encoded(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, format, quality))
        return {};
    return bytes;
}

} // namespace

QPixmap lessThanFrameSize(const QPixmap& image, qint64 byteLimit, const QSizeF& size) {
    if (image.isNull())
        return image;
    QPixmap fitted = image;
    const QSizeF own = image.deviceIndependentSize();
    // Example: 400×800 fitted into 200×300 first becomes 200×400 by width; being taller than 300,
    // it is redrawn from the original at 150×300.
    if (size.width() > 0 && size.width() < own.width()) {
        fitted = imageResizeWithWidthScaleSize(image, size);
        if (size.height() > 0 && fitted.deviceIndependentSize().height() > size.height())
            fitted = resizeImageWithSize(
                image, QSizeF(own.width() * size.height() / own.height(), size.height()));
    }
    const QImage picture = fitted.toImage();
    // Full-quality JPEG gives the length measured against the limit; PNG is tried only when the
    // JPEG encoding comes back empty.
    QByteArray bytes = encoded(picture, "JPG", 100);
    if (bytes.isEmpty())
        bytes = encoded(picture, "PNG", -1);
    if (bytes.isEmpty() || bytes.size() <= byteLimit)
        return fitted;
    // Quality follows how far over the limit the encoding is: a limit of 50000 against 200000
    // bytes gives 25, and a limit of 0 gives 0. The max keeps the divisor at least 1.
    const int quality =
        int(std::clamp<qint64>(byteLimit * 100 / std::max<qint64>(1, bytes.size()), 0, 100));
    QImage recompressed;
    if (!recompressed.loadFromData(encoded(picture, "JPG", quality), "JPG"))
        return fitted;
    QPixmap out = QPixmap::fromImage(std::move(recompressed));
    // Keeps the fitted picture's ratio so the result has the same size in points.
    out.setDevicePixelRatio(fitted.devicePixelRatio());
    return out;
}

QPixmap imageWithSize(const QPixmap& image, const QSizeF& size) {
    return lessThanFrameSize(image, 0, size);
}

QImage fixOrientation(const QImage& image, ImageOrientation orientation) {
    // Rotation is clockwise on screen because y grows downward; -90 turns the other way.
    const QTransform quarterTurn = QTransform().rotate(90);
    switch (orientation) {
    case ImageOrientation::Up:
        return image;
    case ImageOrientation::UpMirrored:
        return image.mirrored(true, false);
    case ImageOrientation::Down:
        return image.transformed(QTransform().rotate(180));
    case ImageOrientation::DownMirrored:
        return image.mirrored(false, true);
    case ImageOrientation::LeftMirrored:
        return image.transformed(quarterTurn).mirrored(true, false);
    case ImageOrientation::Right:
        return image.transformed(quarterTurn);
    case ImageOrientation::RightMirrored:
        return image.transformed(quarterTurn).mirrored(false, true);
    case ImageOrientation::Left:
        return image.transformed(QTransform().rotate(-90));
    }
    return image;
}

QPixmap imageWithColor(const QColor& color, const QRectF& frame) {
    QPixmap canvas = transparentCanvas(frame.size());
    if (canvas.isNull())
        return canvas;
    QPainter painter(&canvas);
    painter.fillRect(frame, color);
    return canvas;
}

QPixmap imageWithColor(const QColor& color) {
    // An empty frame makes a zero-size canvas, so this returns a null pixmap.
    return imageWithColor(color, QRectF());
}

QPixmap tintedImage(const QPixmap& image, const QColor& color) {
    if (image.isNull())
        return image;
    QPixmap out = image;
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.drawPixmap(0, 0, image);
    // SourceIn paints the colour only where pixels are already drawn, scaled by their alpha.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The pixmap's ratio makes painter coordinates points, so the rect uses the device-independent
    // size.
    painter.fillRect(QRect(QPoint(0, 0), image.deviceIndependentSize().toSize()), color);
    return out;
}

} // namespace ui
