#pragma once

#include "SandboxServer.h"

#include <QByteArray>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <httplib.h>

#include <string>

namespace sandbox::test {

// The body of the answer to an API call on the sandbox at port, signed as the app signs it with
// the built-in settings; empty when nothing answered.
inline std::string signedPost(int port, const QString& path,
                              const QHash<QString, QString>& params = {}) {
    const sandbox::SandboxConfig config = sandbox::SandboxConfig::defaults();
    QByteArray body;
    for (auto it = params.begin(); it != params.end(); ++it) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(it.value());
    }
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10, 0);
    const auto res = client.Post(
        ("/qvb-api/1.1.1/" + path).toStdString(),
        {{"appkey", config.appKey.toStdString()},
         {"sign",
          sandbox::SandboxServer::sign(params, config.appKey, config.appSecret).toStdString()}},
        body.toStdString(), "application/x-www-form-urlencoded");
    return res ? res->body : std::string();
}

// A fresh upload token from the sandbox at port; empty when none was given.
inline std::string uploadToken(int port) {
    return QJsonDocument::fromJson(
               QByteArray::fromStdString(signedPost(port, QStringLiteral("user/getQiniuToken"))))
        .object()
        .value("data")
        .toString()
        .toStdString();
}

} // namespace sandbox::test
