#pragma once

#include "kit/screens/Application.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <cstdio>

namespace bench {

// Starts the sandbox at QVB_SANDBOX as a program of its own on a free port, keeping its data in
// dataDir, as scripts/run does. Gives the app's built-in settings with every address of the
// sandbox moved to that port, or an empty object (with the reason on stderr) when it did not start.
inline QJsonObject startSandbox(QProcess& sandbox, const QString& dataDir, const char* program) {
    sandbox.setProcessChannelMode(QProcess::MergedChannels);
    sandbox.start(QStringLiteral(QVB_SANDBOX), {QStringLiteral("--port"), QStringLiteral("0"),
                                                QStringLiteral("--data"), dataDir});
    QByteArray banner;
    const QRegularExpression listening(QStringLiteral("listening on http://[^:]*:(\\d+)"));
    QRegularExpressionMatch match;
    while (!(match = listening.match(QString::fromUtf8(banner))).hasMatch()) {
        if (!sandbox.waitForReadyRead(10000)) {
            std::fprintf(stderr, "%s: the sandbox did not start\n%s", program, banner.constData());
            return {};
        }
        banner += sandbox.readAll();
    }
    QByteArray config = QJsonDocument(kit::Application::configuration()).toJson();
    config.replace("127.0.0.1:18470", "127.0.0.1:" + match.captured(1).toLatin1());
    return QJsonDocument::fromJson(config).object();
}

} // namespace bench
