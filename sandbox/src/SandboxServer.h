#pragma once

#include "SandboxConfig.h"

#include <QHash>
#include <QString>

#include <memory>

namespace sandbox {

class DemoStore;

// The stand-in API server: signed form requests under "/qvb-api/1.1.1/", drawn pictures,
// uploads, web pages and the driving-route service, served until stop().
class SandboxServer {
public:
    explicit SandboxServer(const SandboxConfig& config);
    ~SandboxServer();
    SandboxServer(const SandboxServer&) = delete;
    SandboxServer& operator=(const SandboxServer&) = delete;

    // Loads the demo data and starts serving; false with a reason when it cannot.
    bool start(QString* error, const QString& demoDir = QStringLiteral(":/sandbox/data"));
    void stop();
    int port() const;
    DemoStore& store();

    // The signature the app puts in the "sign" header: upper-case hex MD5 of the secret followed
    // by key and value of every parameter and of "appkey", keys in byte order.
    static QString sign(const QHash<QString, QString>& params, const QString& appKey,
                        const QString& secret);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace sandbox
