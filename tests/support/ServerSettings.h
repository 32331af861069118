#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace support {

// http://127.0.0.1:port/ + path, a leading "/" of path or not.
QString loopbackUrl(int port, const QString& path = {});
// A path relative to the API base ("/qvb-api/1.1.1/"), or a full one starting with "/", as a
// full path.
QString apiPath(const QString& path);

// The app's settings pointed at a test's own server for as long as it lives: whatever a test
// did to them in between, the settings as they were come back when it goes.
class ServerSettings {
public:
    ServerSettings() = default;
    ~ServerSettings() { restore(); }
    ServerSettings(const ServerSettings&) = delete;
    ServerSettings& operator=(const ServerSettings&) = delete;

    // Reports the network reachable and points the app's API base URL and web host at the
    // server whose root is root ("http://127.0.0.1:port/"), with any other settings given.
    void pointAt(const QString& root, const QJsonObject& more = {});
    // Puts the settings back as they were before the first pointAt(), if one came.
    void restore();

private:
    std::optional<QJsonObject> m_before;
};

} // namespace support
