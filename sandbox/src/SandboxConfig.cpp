/*
 * Supplies the server settings: built-in defaults from a Qt resource, a clock that can be replaced
 * for expiry times, and the three shared secrets read from a JSON settings file, where each
 * overlay keeps the keys it lacks.
 */
#include "SandboxConfig.h"

#include "kit/data/InputFile.h"

#include <QDateTime>

namespace sandbox {

SandboxConfig SandboxConfig::defaults() {
    SandboxConfig config;
    QString error;
    // A failed read only warns; the config is still returned, without whichever secrets were not
    // read.
    if (!config.loadSettings(QStringLiteral(":/sandbox/config/defaults.json"), &error))
        qWarning("sandbox: built-in settings unreadable: %s", qPrintable(error));
    return config;
}

qint64 SandboxConfig::now() const {
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}

int SandboxConfig::secondsUntil(qint64 at) const {
    const qint64 left = at - now();
    // Rounds up: 1500 ms left gives 2, and 1 ms left gives 1.
    return left > 0 ? int((left + 999) / 1000) : 0;
}

bool SandboxConfig::loadSettings(const QString& file, QString* error) {
    QString why;
    const std::optional<QJsonObject> o =
        kit::InputFile::readJsonObject(file, kit::InputFile::kMostBytes, &why);
    if (!o)
        *error = QStringLiteral("cannot use the settings in %1: %2").arg(file, why);
    return o && loadSettings(*o, error);
}

bool SandboxConfig::loadSettings(const QJsonObject& o, QString* error) {
    // A settings file may overlay only some keys; the others keep what they had.
    if (o.contains(QStringLiteral("appKey")))
        appKey = o.value(QStringLiteral("appKey")).toVariant().toString();
    if (o.contains(QStringLiteral("appSecret")))
        appSecret = o.value(QStringLiteral("appSecret")).toString();
    if (o.contains(QStringLiteral("passwordSalt")))
        passwordSalt = o.value(QStringLiteral("passwordSalt")).toString();
    if (appKey.isEmpty() || appSecret.isEmpty() || passwordSalt.isEmpty()) {
        *error = QStringLiteral("appKey, appSecret and passwordSalt are all needed");
        return false;
    }
    return true;
}

} // namespace sandbox
