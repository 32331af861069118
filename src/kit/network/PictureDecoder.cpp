/*
 * PNG and JPEG bytes, named by their leading signature, go to that one reader with format
 * detection off; any other bytes, or a named format that fails to read, fall back to Qt's
 * content-based loading.
 */
#include "kit/network/PictureDecoder.h"

#include <QBuffer>
#include <QImageReader>

namespace kit {

QImage decodePicture(const QByteArray& bytes) {
    QByteArray format;
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        format = "png";
    else if (bytes.startsWith("\xff\xd8\xff"))
        format = "jpeg";
    if (!format.isEmpty()) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return QImage::fromData(bytes);
}

} // namespace kit
