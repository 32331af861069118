#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace kit {

// XML property lists, read whole: dict -> QVariantMap, array -> QVariantList, string -> QString,
// integer -> qlonglong, real -> double, true/false -> bool, date -> QDateTime, data -> QByteArray.
// Property lists are bundled data the app cannot do without, so a missing, truncated or
// malformed file must never take the app down: it reads as an invalid QVariant.
class PropertyList {
public:
    static QVariant read(const QString& path);
    static QVariant fromXml(const QByteArray& xml);
    // The bundled list ":/plist/<name>.plist".
    static QVariant named(const QString& name);
};

} // namespace kit
