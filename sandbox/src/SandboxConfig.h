#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>

namespace sandbox {

// What the stand-in server is started with: the deployment secrets shared with the app, and
// the few knobs that tests and manual runs need.
struct SandboxConfig {
    QString host = QStringLiteral("127.0.0.1");
    int port = 18470; // 0: any free port
    QString appKey;
    QString appSecret;
    QString passwordSalt;
    QString smsCode = QStringLiteral("123456");
    // Where state and uploads are kept; empty: a throw-away folder, nothing survives a restart.
    QString dataDir;
    int tokenLifetimeSeconds = 7 * 24 * 3600;
    // The most that all uploaded files together may take.
    qint64 uploadQuotaBytes = qint64(256) * 1024 * 1024;
    // Milliseconds since the epoch, for how long sessions, codes and upload tokens live; empty:
    // the system clock. Tests set one they move by hand.
    std::function<qint64()> clock;
    bool logRequests = false;

    // Milliseconds since the epoch, from `clock` when there is one.
    qint64 now() const;
    // Whole seconds, rounded up, until `at` (milliseconds since the epoch); 0 once it has come:
    // the wait a refusal tells the customer.
    int secondsUntil(qint64 at) const;

    // The settings that the app itself is built with, so both ends agree out of the box.
    static SandboxConfig defaults();
    // Takes "appKey", "appSecret" and "passwordSalt" from an app settings file (JSON).
    bool loadSettings(const QString& file, QString* error);
    bool loadSettings(const QJsonObject& settings, QString* error);
};

} // namespace sandbox
