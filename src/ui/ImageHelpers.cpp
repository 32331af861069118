#include "ui/ImageHelpers.h"

#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace ui {

namespace {

qreal screenScale() {
    const qreal scale = qApp ? qApp->devicePixelRatio() : 1.0;
    return scale > 0 ? scale : 1.0;
}

QPixmap transparentCanvas(const QSizeF& size) {
    const qreal scale = screenScale();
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
    if (image.isNull() || !(size.width() < own.width()) || size.width() <= 0)
        return image;
    return resizeImageWithSize(image,
                               QSizeF(size.width(), own.height() * size.width() / own.width()));
}

QPixmap imageResizeWithHeightScaleSize(const QPixmap& image, const QSizeF& size) {
    const QSizeF own = image.deviceIndependentSize();
    if (image.isNull() || !(own.width() > size.width()) || size.height() <= 0)
        return image;
    return resizeImageWithSize(image,
                               QSizeF(own.width() * size.height() / own.height(), size.height()));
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
    return imageWithColor(color, QRectF());
}

QPixmap tintedImage(const QPixmap& image, const QColor& color) {
    if (image.isNull())
        return image;
    QPixmap out = image;
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.drawPixmap(0, 0, image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(0, 0), image.deviceIndependentSize().toSize()), color);
    return out;
}

} // namespace ui
