#include "DemoStore.h"
#include "SandboxServer.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>
#include <httplib.h>

namespace {

// The program must end by itself when told to, so test runs and scripts never leave it behind.
TEST(SandboxProgram, QuitsAfterItsTime) {
    QTemporaryDir data;
    QProcess program;
    program.start(QStringLiteral(QVB_SANDBOX_PROGRAM),
                  {"--port", "0", "--quit-after", "0.3", "--data", data.path()});
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QByteArray out = program.readAllStandardOutput();
    EXPECT_TRUE(out.contains("listening")) << out.toStdString();
    EXPECT_TRUE(out.contains("SMS code: 123456")) << out.toStdString();
}

TEST(SandboxProgram, StopsCleanlyOnSigterm) {
    QTemporaryDir data;
    QProcess program;
    program.start(QStringLiteral(QVB_SANDBOX_PROGRAM),
                  {"--port", "0", "--quit-after", "60", "--data", data.path()});
    QByteArray out;
    while (!out.contains("listening") && program.waitForReadyRead(15000))
        out += program.readAllStandardOutput();
    ASSERT_TRUE(out.contains("listening")) << out.toStdString();
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(program.readAllStandardOutput().contains("stopped"));
}

TEST(SandboxProgram, RefusesBadOptions) {
    for (const QStringList& args :
         {QStringList{"--port", "http"}, QStringList{"--quit-after", "-1"},
          QStringList{"--quit-after", "nan"}, QStringList{"--quit-after", "inf"},
          QStringList{"--config", "/nonexistent/settings.json"},
          QStringList{"--config", "/dev/zero"}}) {
        QProcess program;
        program.start(QStringLiteral(QVB_SANDBOX_PROGRAM), args);
        ASSERT_TRUE(program.waitForFinished(15000));
        EXPECT_NE(program.exitCode(), 0) << args.join(' ').toStdString();
    }
}

// The program on a data folder, with its built-in settings; port 0 when it did not start.
int startProgram(QProcess& program, const QString& dataDir) {
    program.start(QStringLiteral(QVB_SANDBOX_PROGRAM),
                  {"--port", "0", "--quit-after", "120", "--data", dataDir});
    QByteArray out;
    const QRegularExpression listening(QStringLiteral("listening on http://[^:]*:(\\d+)"));
    QRegularExpressionMatch match;
    while (!(match = listening.match(QString::fromUtf8(out))).hasMatch() &&
           program.waitForReadyRead(15000))
        out += program.readAllStandardOutput();
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QJsonObject callProgram(int port, const QString& path, const QHash<QString, QString>& params) {
    const sandbox::SandboxConfig config = sandbox::SandboxConfig::defaults();
    QByteArray body;
    for (auto it = params.begin(); it != params.end(); ++it)
        body += (body.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(it.key()) + '=' +
                QUrl::toPercentEncoding(it.value());
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10, 0);
    const httplib::Headers headers{
        {"appkey", config.appKey.toStdString()},
        {"sign",
         sandbox::SandboxServer::sign(params, config.appKey, config.appSecret).toStdString()}};
    const auto res = client.Post(("/qvb-api/1.1.1/" + path).toStdString(), headers,
                                 body.toStdString(), "application/x-www-form-urlencoded");
    return res ? QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object()
               : QJsonObject();
}

// Killed outright, the program keeps every change it answered as done, and its sessions: the
// app's screens stay signed in.
TEST(SandboxProgram, AKilledProgramKeepsWhatItAnsweredAndItsSessions) {
    QTemporaryDir data;
    const sandbox::SandboxConfig config = sandbox::SandboxConfig::defaults();
    QProcess first;
    const int port = startProgram(first, data.path());
    ASSERT_GT(port, 0);
    const QString token =
        callProgram(
            port, "user/login",
            {{"phone", "13800138000"},
             {"password", sandbox::DemoStore(config).passwordDigest(QStringLiteral("123456"))}})
            .value("data")
            .toObject()
            .value("token")
            .toString();
    ASSERT_FALSE(token.isEmpty());
    ASSERT_EQ(callProgram(port, "user/userInfo/update", {{"token", token}, {"realName", "留下"}})
                  .value("code")
                  .toString(),
              "0");
    first.kill();
    ASSERT_TRUE(first.waitForFinished(15000));

    QProcess second;
    const int again = startProgram(second, data.path());
    ASSERT_GT(again, 0);
    const QJsonObject profile = callProgram(again, "user/userBaseInfo/get", {{"token", token}});
    EXPECT_EQ(profile.value("code").toString(), "0");
    EXPECT_EQ(profile.value("data").toObject().value("nickName").toString(),
              QStringLiteral("留下"));
    second.terminate();
    second.waitForFinished(15000);
}

TEST(SandboxState, AccountsSurviveARestartWithADataFolder) {
    QTemporaryDir data;
    sandbox::SandboxConfig config;
    config.port = 0;
    config.appKey = "20160818";
    config.appSecret = "5f2b1d0c9e8a7b6c5d4e3f2a1b0c9d8e";
    config.passwordSalt = "QVB2016SA";
    config.dataDir = data.path();
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash("newpass1QVB2016SA", QCryptographicHash::Md5).toHex().toUpper());
    QString error;
    {
        sandbox::SandboxServer server(config);
        ASSERT_TRUE(server.start(&error)) << error.toStdString();
        std::lock_guard lock(server.store().mutex());
        server.store().user("13800138000")->passwordDigest = digest;
        server.store().save();
    }
    sandbox::SandboxServer again(config);
    ASSERT_TRUE(again.start(&error)) << error.toStdString();
    std::lock_guard lock(again.store().mutex());
    EXPECT_EQ(again.store().user("13800138000")->passwordDigest, digest);
}

} // namespace
