/*
 * Makes object names for uploaded avatars and encodes the picture, trying JPEG before PNG.
 */
#include "account/profile/AvatarUpload.h"

#include <QBuffer>
#include <QRandomGenerator>

QString AvatarUpload::objectName(const QDateTime& time, const QString& extension) {
    QString name = time.toString(QStringLiteral("yyyyMMddHHmmss"));
    for (int i = 0; i < 6; ++i)
        name += QString::number(QRandomGenerator::global()->bounded(9));
    return QStringLiteral("%1.%2").arg(name, extension);
}

AvatarUpload::Encoded AvatarUpload::encode(const QImage& image) {
    Encoded encoded;
    // A null picture gives empty bytes and an empty extension.
    if (image.isNull())
        return encoded;
    QBuffer jpeg(&encoded.bytes);
    jpeg.open(QIODevice::WriteOnly);
    if (image.save(&jpeg, "JPEG", 40) && !encoded.bytes.isEmpty()) {
        encoded.extension = QStringLiteral("jpg");
        return encoded;
    }
    // A failed JPEG attempt can leave partial bytes, which must not be mixed into the PNG.
    encoded.bytes.clear();
    QBuffer png(&encoded.bytes);
    png.open(QIODevice::WriteOnly);
    if (image.save(&png, "PNG"))
        encoded.extension = QStringLiteral("png");
    else
        encoded.bytes.clear();
    return encoded;
}
