#include "ui/Images.h"

#include "kit/network/PictureDecoder.h"

#include <QFile>
#include <QPixmapCache>

namespace ui {

QPixmap imageNamed(const QString& name) {
    // Names come from code and from the server's menu data: keep them inside the pictures folder.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') ||
        name.contains(QStringLiteral("..")))
        return QPixmap();
    const QString key = QStringLiteral("bundle:") + name;
    QPixmap image;
    if (QPixmapCache::find(key, &image))
        return image;
    QFile file(QStringLiteral(":/images/%1.png").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return QPixmap();
    const QImage decoded = kit::decodePicture(file.readAll());
    if (decoded.isNull())
        return QPixmap();
    image = QPixmap::fromImage(decoded);
    QPixmapCache::insert(key, image);
    return image;
}

} // namespace ui
