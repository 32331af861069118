/*
 * Keeps settings in an in-memory map that is loaded from a JSON file in the application's data
 * folder. The getters only read the map. setObject and removeObjectForKey change it and then call
 * synchronize, which writes the whole map through OwnerOnlyFiles::write. reload throws away what
 * is held in memory and reads the file again.
 */
#include "kit/data/UserDefaults.h"

#include "kit/data/OwnerOnlyFiles.h"
#include "kit/screens/Application.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace kit {

UserDefaults& UserDefaults::standardUserDefaults() {
    // A function-local static, so it is built, and the file read, on the first call only.
    static UserDefaults defaults;
    return defaults;
}

UserDefaults::UserDefaults() {
    reload();
}

QString UserDefaults::path() const {
    return Application::dataFile(QStringLiteral("defaults.json"));
}

void UserDefaults::reload() {
    m_values.clear();
    QFile file(path());
    // A missing or unreadable file, or contents that are not a JSON object, leave the map empty
    // rather than failing.
    if (file.open(QIODevice::ReadOnly))
        m_values = QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
}

QVariant UserDefaults::objectForKey(const QString& key) const {
    return m_values.value(key);
}

QString UserDefaults::stringForKey(const QString& key) const {
    const QVariant value = m_values.value(key);
    // A value that cannot convert to a string reads as an empty QString.
    return value.canConvert<QString>() ? value.toString() : QString();
}

bool UserDefaults::boolForKey(const QString& key) const {
    return m_values.value(key).toBool();
}

QVariantList UserDefaults::arrayForKey(const QString& key) const {
    const QVariant value = m_values.value(key);
    // Only a stored list counts; JSON arrays come back from toVariantMap as QVariantList.
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

void UserDefaults::setObject(const QVariant& value, const QString& key) {
    // An invalid QVariant stands for deletion.
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    m_values.insert(key, value);
    synchronize();
}

void UserDefaults::removeObjectForKey(const QString& key) {
    // The file is written only when the key was present, so removing an absent key writes nothing.
    if (m_values.remove(key))
        synchronize();
}

bool UserDefaults::synchronize() {
    // The whole map is serialised every time. setObject and removeObjectForKey do not look at the
    // returned result.
    return OwnerOnlyFiles::write(
        path(),
        QJsonDocument(QJsonObject::fromVariantMap(m_values)).toJson(QJsonDocument::Compact));
}

} // namespace kit
