#include "SandboxConfig.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace sandbox {

SandboxConfig SandboxConfig::defaults() {
    SandboxConfig config;
    QString error;
    if (!config.loadSettings(QStringLiteral(":/sandbox/config/defaults.json"), &error))
        qWarning("sandbox: built-in settings unreadable: %s", qPrintable(error));
    return config;
}

bool SandboxConfig::loadSettings(const QString& file, QString* error) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open %1: %2").arg(file, f.errorString());
        return false;
    }
    return loadSettingsJson(f.readAll(), error);
}

bool SandboxConfig::loadSettingsJson(const QByteArray& json, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (!doc.isObject()) {
        *error = QStringLiteral("not a JSON object: %1").arg(parseError.errorString());
        return false;
    }
    const QJsonObject o = doc.object();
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
