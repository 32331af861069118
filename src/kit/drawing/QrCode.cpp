/*
 * Encodes text with libqrencode into a grid with one pixel per module; image then scales that grid
 * up without smoothing.
 */
#include "kit/drawing/QrCode.h"

#include <qrencode.h>

#include <memory>

namespace kit {

QImage QrCode::modules(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return {};
    // The unique_ptr with QRcode_free frees the encoder's result on every return path.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()),
                          reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code || code->width <= 0)
        return {};
    const int size = code->width;
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size; ++x)
            line[x] = (code->data[y * size + x] & 1) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return image;
}

QImage QrCode::image(const QString& text, int width) {
    if (width <= 0)
        return {};
    const QImage grid = modules(text);
    if (grid.isNull())
        return {};
    // Nearest-neighbour scaling: a 25-module grid at width 250 gives 10 pixels per module. Widths
    // that are not a multiple of the module count make some modules a pixel wider.
    return grid.scaled(width, width, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace kit
