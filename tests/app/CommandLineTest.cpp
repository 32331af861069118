// The built app as a user starts it from a shell: what it refuses and why, and what it does
// without a display. Every run is bounded in time.
#include "kit/services/PushService.h"
#include "support/Harness.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The outcome of one run of the app; finished is false when the run was cut off at its time limit,
// and status is -1 when the process did not exit normally (killed or crashed), so a check for a
// status above zero also fails on an abort.
struct Ended {
    bool finished = false;
    int status = -1;
    QString out;
    QString err;
};

// Neither a display nor a platform named: as on a server or in a plain terminal session.
QProcessEnvironment withoutDisplay() {
    // Starts from the test's own environment so that everything else, such as paths, still reaches
    // the app; only these three names are dropped.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// Resolved against the test binary's folder, not the working directory: the app is expected as qvb
// one level above it.
QString appPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../qvb"));
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every file the tests write, the settings and the data folder included, lives in this
        // temporary folder and goes with it.
        ASSERT_TRUE(work.isValid());
        // Requests go to a port nobody listens on: each fails at once, and the first screen
        // settles.
        QTcpServer closed;
        // Listening without a port lets the system pick a free one; closing it again leaves a port
        // number with no listener, for both the API base and the default picture address.
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
        closed.close();
        config = write("config.json", QJsonDocument(QJsonObject{{"apiBaseUrl", base + "qvb-api/"},
                                                                {"defaultPictureUrl", base}})
                                          .toJson());
        // Only a path: the folder itself is not made here, so runs start with no data folder.
        data = dir().filePath(QStringLiteral("data"));
    }

    QDir dir() const { return QDir(work.path()); }
    // A failed open is reported but does not stop the test; the path is returned either way so
    // later checks fail visibly.
    QString write(const char* name, const QByteArray& bytes) {
        QFile file(dir().filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    Ended run(const QStringList& arguments, int timeoutMs = 60000) {
        QProcess app;
        app.setProcessEnvironment(withoutDisplay());
        app.start(appPath(), arguments);
        Ended result;
        // A run that outlives the limit is killed and waited for again, so the process is reaped
        // before its output is read and no app is left running.
        result.finished = app.waitForFinished(timeoutMs);
        if (!result.finished) {
            app.kill();
            app.waitForFinished();
        }
        result.status = app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -1;
        result.out = QString::fromUtf8(app.readAllStandardOutput());
        result.err = QString::fromUtf8(app.readAllStandardError());
        return result;
    }

    QTemporaryDir work;
    QString config;
    QString data;
};

TEST_F(CommandLineTest, HelpNeedsNoWindowSystem) {
    const Ended help = run({QStringLiteral("--help")});
    ASSERT_TRUE(help.finished);
    EXPECT_EQ(help.status, 0) << help.err.toStdString();
    // Both the option and the 4096 screen bound must appear in the help text, which is printed
    // with the display variables removed.
    EXPECT_TRUE(help.out.contains(QStringLiteral("--screenshot"))) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("4096"))) << help.out.toStdString();
}

TEST_F(CommandLineTest, AScreenshotIsTakenWithoutADisplay) {
    const QString picture = dir().filePath(QStringLiteral("home.png"));
    const Ended shot = run({"--config", config, "--data-dir", data, "--screenshot", picture});
    ASSERT_TRUE(shot.finished);
    EXPECT_EQ(shot.status, 0) << shot.err.toStdString();
    // No --screen is given, so the picture is expected at the app's 375 by 667 size.
    EXPECT_EQ(QImage(picture).size(), QSize(375, 667));
}

TEST_F(CommandLineTest, WithoutADisplayTheWindowIsRefusedWithTheReason) {
    const Ended plain = run({"--config", config, "--data-dir", data});
    ASSERT_TRUE(plain.finished);
    // A refusal for want of a display is expected to exit with 2, not with 0 or a crash.
    EXPECT_EQ(plain.status, 2);
    EXPECT_TRUE(plain.err.contains(QStringLiteral("no display"))) << plain.err.toStdString();
}

// Each mistake ends the program at once with a message naming it; none reads without end, runs
// out of memory or aborts.
TEST_F(CommandLineTest, InputBeyondItsBoundsIsRefusedWithTheReason) {
    // 2 << 20 is 2,097,152 bytes of x inside valid JSON, so only the size can be the reason, not
    // the syntax.
    const QString tooLarge = write("large.json", "{\"a\":\"" + QByteArray(2 << 20, 'x') + "\"}");
    const QString list = write("list.json", "[1, 2]");
    const QString file = write("file", "not a folder");
    const QString picture = dir().filePath(QStringLiteral("x.png"));
    const struct {
        const char* what;
        QStringList arguments;
        const char* said;
    } cases[] = {
        {"settings from /dev/zero",
         {"--config", "/dev/zero", "--screenshot", picture},
         "more than 1 MB"},
        {"settings from /dev/urandom",
         {"--config", "/dev/urandom", "--screenshot", picture},
         "more than 1 MB"},
        {"settings too large", {"--config", tooLarge, "--screenshot", picture}, "more than 1 MB"},
        {"settings that are a list", {"--config", list, "--screenshot", picture}, "JSON list"},
        {"a push from /dev/zero", {"--config", config, "--push", "/dev/zero"}, "more than 1 MB"},
        {"a launch notification from /dev/urandom",
         {"--config", config, "--launch-notification", "/dev/urandom", "--screenshot", picture},
         "more than 1 MB"},
        {"a script from /dev/zero",
         {"--config", config, "--script", "/dev/zero"},
         "more than 1 MB"},
        {"a screen no screen has",
         {"--config", config, "--screen", "20000x20000", "--screenshot", picture},
         "from 10 to 4096"},
        {"a screen without size",
         {"--config", config, "--screen", "0x0", "--screenshot", picture},
         "from 10 to 4096"},
        {"a data folder that is a file",
         {"--config", config, "--screenshot", picture, "--data-dir", file},
         "a file"},
        {"a data folder inside a file",
         {"--config", config, "--screenshot", picture, "--data-dir", file + "/data"},
         "cannot be made"},
        {"a data folder where nothing is written",
         {"--config", config, "--screenshot", picture, "--data-dir", "/proc/qvb-data"},
         "cannot be made"},
    };
    // The devices under /dev never end, so a case finishes only if the reading stops at the bound;
    // the shorter 30 second limit makes such a run fail rather than hang.
    for (const auto& c : cases) {
        QStringList arguments = c.arguments;
        // A case without its own data folder gets the temporary one, so no run touches any other
        // data folder.
        if (!arguments.contains(QStringLiteral("--data-dir")))
            arguments << QStringLiteral("--data-dir") << data;
        const Ended refused = run(arguments, 30000);
        ASSERT_TRUE(refused.finished) << c.what;
        EXPECT_GT(refused.status, 0) << c.what << ": " << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(QString::fromLatin1(c.said)))
            << c.what << ": " << refused.err.toStdString();
        // All cases share one picture path, so a picture written by any refused run would also be
        // seen by every later case.
        EXPECT_FALSE(QFileInfo::exists(picture)) << c.what;
    }
}

// `qvb --push` reaches the running app through a socket of the data folder, the user's alone;
// nothing is left in the shared temporary folder, and the socket goes with the app.
TEST_F(CommandLineTest, ThePushSocketIsTheUsersAloneAndGoesWithTheApp) {
    // The script keeps the app running while the socket is checked and the push is sent; it is
    // expected to end on its own with status 0.
    const QString script = write("wait.qvbscript", "wait 5\n");
    QProcess app;
    app.setProcessEnvironment(withoutDisplay());
    app.start(appPath(), {"--config", config, "--data-dir", data, "--script", script});
    const QString socket = kit::PushService::serverName(data);
    EXPECT_TRUE(socket.startsWith(data)) << socket.toStdString();
    // The socket appears only once the app has started serving, which may take a while on a slow
    // machine.
    ASSERT_TRUE(support::waitFor([&] { return QFileInfo::exists(socket); }, 60000));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(socket).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // The low six bits are the group and other permissions; zero means only the owner can reach
    // the socket.
    EXPECT_EQ(info.st_mode & 077, 0u);
    // Where earlier builds put it, named after the data folder.
    const QString shared = QDir::temp().filePath(
        QStringLiteral("qvb-push-") +
        QString::fromLatin1(
            QCryptographicHash::hash(QDir(data).absolutePath().toUtf8(), QCryptographicHash::Sha1)
                .toHex()
                .left(16)));
    EXPECT_FALSE(QFileInfo::exists(shared));

    const QString payload = write("payload.json", R"({"aps":{"alert":"hi"},"page":"order"})");
    // A second process with the same data folder finds the running app's socket; status 0 means
    // the payload was handed over.
    const Ended pushed = run({"--config", config, "--data-dir", data, "--push", payload});
    EXPECT_EQ(pushed.status, 0) << pushed.err.toStdString();

    ASSERT_TRUE(app.waitForFinished(120000));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
    // Checked only after the app has exited normally, so the socket must have been removed by the
    // app, not left behind.
    EXPECT_FALSE(QFileInfo::exists(socket));
}

} // namespace
