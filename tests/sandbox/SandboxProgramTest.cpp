#include "DemoStore.h"
#include "SandboxServer.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
