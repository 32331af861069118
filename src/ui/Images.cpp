#include "ui/Images.h"

#include <QImageReader>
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
    // The bundle holds only PNG files. Named as such, with no guessing, the reader goes straight
    // to the built-in PNG decoder instead of loading every image-format plugin to ask it first.
    QImageReader reader(QStringLiteral(":/images/%1.png").arg(name), "png");
    reader.setAutoDetectImageFormat(false);
    const QImage decoded = reader.read();
    if (decoded.isNull())
        return QPixmap();
    image = QPixmap::fromImage(decoded);
    QPixmapCache::insert(key, image);
    return image;
}

} // namespace ui
