#include "support/Harness.h"
#include "support/SilentPeer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The built app quits while its first requests wait on a server that never answers. In the
// sanitizer build the app is built with AddressSanitizer too, and its leak check is on here.
TEST(QuitTest, QuittingWithRequestsInFlightEndsCleanly) {
    support::SilentPeer silent;
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QDir dir(work.path());
    QFile config(dir.filePath(QStringLiteral("config.json")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(QJsonDocument(QJsonObject{{"apiBaseUrl", silent.url("qvb-api/1.1.1/")},
                                           {"defaultPictureUrl", silent.url("default.png")}})
                     .toJson());
    config.close();
    QFile script(dir.filePath(QStringLiteral("quit.qvbscript")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Past the first launch's guide, the home screen asks for its banner and merchants.
    script.write("wait 0.5\n"
                 "drag 320 400 40 400\ndrag 320 400 40 400\n"
                 "drag 320 400 40 400\ndrag 320 400 40 400\n"
                 "wait 1\n");
    script.close();

    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=1"));
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../qvb")),
              {QStringLiteral("--config"), config.fileName(), QStringLiteral("--data-dir"),
               dir.filePath(QStringLiteral("data")), QStringLiteral("--script"),
               script.fileName()});
    // The silent server answers through this test's own event loop, so it is kept turning.
    ASSERT_TRUE(support::waitFor([&] { return app.state() == QProcess::NotRunning; }, 120000));
    const QString said = QString::fromUtf8(app.readAll());
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(app.exitCode(), 0) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("Sanitizer"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("runtime error"))) << said.toStdString();
    // The requests were there, waiting, when the app went; none was left open.
    EXPECT_TRUE(silent.received().contains("mch/")) << silent.received().toStdString();
    EXPECT_TRUE(support::waitFor([&] { return silent.closedByClient() == silent.connections(); }));
}

} // namespace
