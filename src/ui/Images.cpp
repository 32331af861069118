#include "ui/Images.h"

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
    if (!image.load(QStringLiteral(":/images/%1.png").arg(name)))
        return QPixmap();
    QPixmapCache::insert(key, image);
    return image;
}

} // namespace ui
