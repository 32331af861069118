/*
 * Holds the process-wide data folder and deployment settings in function-local statics.
 * dataDirectory() falls back to the platform's AppDataLocation and asks OwnerOnlyFiles to make
 * each new path owner-only. The configuration starts as the JSON resource of defaults.
 * loadConfiguration() lays a file's top-level keys over freshly read defaults and replaces the
 * whole configuration.
 */
#include "kit/screens/Application.h"

#include "kit/data/InputFile.h"
#include "kit/data/OwnerOnlyFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace kit {

namespace {

QString& dataDirectoryPath() {
    // This stays empty until setDataDirectory() sets it or dataDirectory() first fills it.
    static QString path;
    return path;
}

QJsonObject builtInDefaults() {
    QFile file(QStringLiteral(":/config/defaults.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A missing resource, or one that is not a JSON object, gives an empty set of defaults.
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject& configurationObject() {
    // The defaults are read on the first call only.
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
    // The path is only recorded once makeFolder() succeeds, so a failed attempt is tried again on
    // the next call. A new path from setDataDirectory() is made again.
    if (made != path && OwnerOnlyFiles::makeFolder(path))
        made = path;
    return path;
}

void Application::setDataDirectory(const QString& path) {
    // A relative path is resolved against the working directory at the time of this call.
    dataDirectoryPath() = QDir(path).absolutePath();
}

bool Application::checkDataDirectory(QString* error) {
    const QString path = dataDirectory();
    const QFileInfo info(path);
    QString reason;
    if (info.exists() && !info.isDir()) {
        reason = QStringLiteral("it is a file, not a folder");
    } else if (!info.exists()) {
        reason = QStringLiteral("the folder cannot be made");
    } else {
        // QTemporaryFile removes the probe when it goes out of scope, so the check leaves nothing
        // behind.
        QTemporaryFile probe(QDir(path).filePath(QStringLiteral("write-check-XXXXXX")));
        if (probe.open())
            return true;
        reason = QStringLiteral("nothing can be written in it: %1").arg(probe.errorString());
    }
    if (error)
        *error = reason;
    return false;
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
    const std::optional<QJsonObject> overrides =
        InputFile::readJsonObject(path, InputFile::kMostBytes, error);
    if (!overrides)
        return false;
    // The overlay starts from the defaults, not the current values, so an earlier
    // setConfiguration() or load is dropped. A nested object in the file replaces the default one
    // whole.
    QJsonObject merged = builtInDefaults();
    for (auto it = overrides->begin(); it != overrides->end(); ++it)
        merged.insert(it.key(), it.value());
    configurationObject() = merged;
    return true;
}

QString Application::setting(const QString& key) {
    const QJsonValue value = configuration().value(key);
    // Seventeen significant digits keep a double's exact value. 15 becomes "15", and 0.1 becomes
    // "0.10000000000000001". A missing key, or one that is neither a string nor a number, gives an
    // empty string.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return value.toString();
}

} // namespace kit
