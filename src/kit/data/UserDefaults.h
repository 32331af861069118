#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace kit {

// Small persisted settings, kept in one JSON file of the data folder and rewritten atomically on
// every change, so a crash never leaves a half-written file.
class UserDefaults {
public:
    static UserDefaults& standardUserDefaults();

    QVariant objectForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    QVariantList arrayForKey(const QString& key) const;
    void setObject(const QVariant& value, const QString& key);
    void setBool(bool value, const QString& key) { setObject(value, key); }
    void removeObjectForKey(const QString& key);
    bool synchronize();
    // Reads the file again, e.g. after the data folder moved.
    void reload();

private:
    UserDefaults();
    QString path() const;
    QVariantMap m_values;
};

} // namespace kit
