/*
 * Points the app's configuration at a local server and later puts it back. pointAt saves the
 * configuration once, marks the network reachable over Wi-Fi, then sets the API base and web host.
 * restore writes the saved configuration back and clears it.
 */
#include "support/ServerSettings.h"

#include "kit/network/ReachabilityMonitor.h"
#include "kit/screens/Application.h"

#include <utility>

namespace support {

QString loopbackUrl(int port, const QString& path) {
    return QStringLiteral("http://127.0.0.1:%1/%2")
        .arg(port)
        .arg(path.startsWith(u'/') ? path.mid(1) : path);
}

QString apiPath(const QString& path) {
    // apiPath({}) is the base itself, "/qvb-api/1.1.1/".
    return path.startsWith(u'/') ? path : QStringLiteral("/qvb-api/1.1.1/") + path;
}

void ServerSettings::pointAt(const QString& root, const QJsonObject& more) {
    // Only the first call saves, so restore brings back the configuration from before any pointAt.
    if (!m_before)
        m_before = kit::Application::configuration();
    kit::ReachabilityMonitor::sharedMonitor()->setStatusForTesting(
        kit::ReachabilityMonitor::Status::ReachableViaWiFi);
    QJsonObject config = kit::Application::configuration();
    config.insert(QStringLiteral("apiBaseUrl"), root + apiPath({}).mid(1));
    config.insert(QStringLiteral("webHost"), root);
    // The extra keys go in last, so they override the two above.
    for (auto it = more.begin(); it != more.end(); ++it)
        config.insert(it.key(), it.value());
    kit::Application::setConfiguration(config);
}

void ServerSettings::restore() {
    // exchange empties m_before, so a second restore does nothing and a later pointAt saves
    // afresh.
    if (m_before)
        kit::Application::setConfiguration(*std::exchange(m_before, std::nullopt));
}

} // namespace support
