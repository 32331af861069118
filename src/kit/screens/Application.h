#pragma once

#include <QJsonObject>
#include <QString>

namespace kit {

// Process-wide facts the platform offers: where the app's files go and the deployment
// settings it was started with.
class Application {
public:
    // Every file the app writes lives under this folder (created on first use).
    static QString dataDirectory();
    static void setDataDirectory(const QString& path);
    // Makes the data folder and checks that files can be made in it; false with the reason when
    // it is a file, cannot be made or cannot be written in.
    static bool checkDataDirectory(QString* error);
    static QString dataFile(const QString& name);

    // Deployment settings: the built-in defaults overlaid by the keys of a JSON file.
    static const QJsonObject& configuration();
    static void setConfiguration(const QJsonObject& values);
    // Reads the JSON file over the built-in defaults; false (and defaults kept) when unreadable.
    static bool loadConfiguration(const QString& path, QString* error = nullptr);
    static QString setting(const QString& key);
};

} // namespace kit
