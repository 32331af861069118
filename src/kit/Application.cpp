/*
 * Keeps process-wide application state in function-local statics: the data directory path and the
 * configuration object. The directory defaults to the platform's app-data location and is made
 * owner-only once per path. The configuration starts from a built-in defaults resource.
 * loadConfiguration puts a file's top-level keys over those defaults, while setConfiguration
 * replaces the whole object.
 */
#include "kit/Application.h"

#include "kit/OwnerOnlyFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>

namespace kit {

namespace {

// Empty until setDataDirectory or the first dataDirectory call fills it.
QString& dataDirectoryPath() {
    static QString path;
    return path;
}

QJsonObject builtInDefaults() {
    QFile file(QStringLiteral(":/config/defaults.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A missing resource or bad JSON gives an empty object.
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject& configurationObject() {
    static QJsonObject values = builtInDefaults();
    return values;
}

} // namespace

QString Application::dataDirectory() {
    QString& path = dataDirectoryPath();
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Made owner-only once per folder, even when it was there before with wider rights.
    static QString made;
    // made changes only when creation succeeds, so a failure is tried again on the next call.
    if (made != path && OwnerOnlyFiles::makeFolder(path))
        made = path;
    return path;
}

void Application::setDataDirectory(const QString& path) {
    // A relative path is resolved against the working directory at the time of this call.
    dataDirectoryPath() = QDir(path).absolutePath();
}

QString Application::dataFile(const QString& name) {
    return QDir(dataDirectory()).filePath(name);
}

const QJsonObject& Application::configuration() {
    return configurationObject();
}

void Application::setConfiguration(const QJsonObject& values) {
    configurationObject() = values;
}

bool Application::loadConfiguration(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A well-formed array also fails here, and its parse error then reports no error.
    if (!doc.isObject()) {
        if (error)
            *error = parseError.errorString();
        return false;
    }
    // Overrides go on top of the built-in defaults, not on the current configuration; a nested
    // object replaces the default whole.
    QJsonObject merged = builtInDefaults();
    const QJsonObject overrides = doc.object();
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        merged.insert(it.key(), it.value());
    configurationObject() = merged;
    return true;
}

QString Application::setting(const QString& key) {
    const QJsonValue value = configuration().value(key);
    // Numbers keep 17 significant digits: 3 gives "3" and 0.1 gives "0.10000000000000001";
    // booleans, objects and missing keys give an empty string.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return value.toString();
}

} // namespace kit
