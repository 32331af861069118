#include "support/Pixels.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

// The screenshot tour, run as `scripts/run --tour` runs it (the app against a fresh sandbox, on
// the manual clock), compared with the reference pictures committed in tests/tour/references.
// A picture may differ from its reference in a few pixels by a little (font smoothing); anything
// more fails, and a difference picture shows where. scripts/renew-references writes new
// references on purpose (QVB_RENEW_REFERENCES=1).
namespace {

// A pixel differs when one of its channels is further than this from the reference...
constexpr int kPixelTolerance = 32;
// ...and a picture differs when more than this share of its pixels do.
constexpr double kPictureTolerance = 0.0001;

QString sourcePath(const QString& relative) {
    return QStringLiteral(QVB_SOURCE_DIR "/") + relative;
}

QString builtProgram(const QString& relative) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../") + relative);
}

// Every address of the built-in settings that names the sandbox's port names this one instead.
bool writeConfig(const QString& path, int port) {
    QFile defaults(sourcePath(QStringLiteral("resources/config/defaults.json")));
    if (!defaults.open(QIODevice::ReadOnly))
        return false;
    QJsonObject config = QJsonDocument::fromJson(defaults.readAll()).object();
    const QString here = QStringLiteral("127.0.0.1:%1").arg(port);
    for (auto it = config.begin(); it != config.end(); ++it)
        if (it->isString())
            *it = it->toString().replace(QStringLiteral("127.0.0.1:18470"), here);
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(QJsonDocument(config).toJson()) > 0;
}

// Red where the pictures differ, over a faded copy of the reference.
QImage differencePicture(const QImage& reference, const QImage& shot) {
    QImage out = reference.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QColor was = reference.pixelColor(x, y);
            const bool differs = !shot.rect().contains(x, y) ||
                                 !support::sameColor(was, shot.pixelColor(x, y), kPixelTolerance);
            out.setPixelColor(
                x, y,
                differs ? QColor(Qt::red)
                        : QColor(128 + was.red() / 2, 128 + was.green() / 2, 128 + was.blue() / 2));
        }
    return out;
}

struct Comparison {
    bool same = false;
    double differingShare = 1.0;
};

Comparison compare(const QImage& reference, const QImage& shot) {
    if (reference.size() != shot.size())
        return {};
    qint64 differing = 0;
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x)
            if (!support::sameColor(reference.pixelColor(x, y), shot.pixelColor(x, y),
                                    kPixelTolerance))
                ++differing;
    const double share = double(differing) / double(reference.width() * reference.height());
    return {share <= kPictureTolerance, share};
}

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(5000);
}

class TourReferencesTest : public ::testing::Test {
protected:
    void TearDown() override {
        stop(sandbox);
        stop(xServer);
    }

    void runTour(const QProcessEnvironment& environment, const QString& differencesName,
                 bool mayRenew);

    // An X server on a free display; its DISPLAY, or nothing. The server writes the display
    // number it took to the descriptor it is given: here its standard output.
    QString startXServer() {
        xServer.setProgram(QStringLiteral("Xvfb"));
        xServer.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                              QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")});
        xServer.start();
        if (!xServer.waitForStarted(10000))
            return {};
        QByteArray said;
        while (!said.contains('\n') && xServer.waitForReadyRead(10000))
            said += xServer.readAllStandardOutput();
        bool ok = false;
        const int number = said.trimmed().toInt(&ok);
        return ok ? QStringLiteral(":%1").arg(number) : QString();
    }

    // The sandbox on a free port; its port, or 0.
    int startSandbox(const QString& dataDir) {
        sandbox.setProgram(builtProgram(QStringLiteral("sandbox/qvb-sandbox")));
        sandbox.setArguments({QStringLiteral("--port"), QStringLiteral("0"),
                              QStringLiteral("--data"), dataDir, QStringLiteral("--quit-after"),
                              QStringLiteral("600")});
        sandbox.setProcessChannelMode(QProcess::MergedChannels);
        sandbox.start();
        if (!sandbox.waitForStarted(10000))
            return 0;
        static const QRegularExpression listening(
            QStringLiteral("listening on http://[^:]+:(\\d+)"));
        QByteArray said;
        while (sandbox.waitForReadyRead(10000)) {
            said += sandbox.readAll();
            const QRegularExpressionMatch match = listening.match(QString::fromUtf8(said));
            if (match.hasMatch())
                return match.captured(1).toInt();
        }
        return 0;
    }

    QProcess sandbox;
    QProcess xServer;
};

// Runs the tour against a fresh sandbox with the app in this environment and compares every
// picture with its reference; differences go to the folder of that name beside the test.
void TourReferencesTest::runTour(const QProcessEnvironment& environment,
                                 const QString& differencesName, bool mayRenew) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QDir dir(work.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("sandbox")) && dir.mkpath(QStringLiteral("app")) &&
                dir.mkpath(QStringLiteral("shots")));
    const int port = startSandbox(dir.filePath(QStringLiteral("sandbox")));
    ASSERT_GT(port, 0) << "the sandbox did not start";
    const QString config = dir.filePath(QStringLiteral("config.json"));
    ASSERT_TRUE(writeConfig(config, port));

    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(builtProgram(QStringLiteral("qvb")),
              {QStringLiteral("--config"), config, QStringLiteral("--data-dir"),
               dir.filePath(QStringLiteral("app")), QStringLiteral("--manual-clock"),
               QStringLiteral("--script"),
               sourcePath(QStringLiteral("scripts/tour/tour.qvbscript")),
               QStringLiteral("--tour-dir"), dir.filePath(QStringLiteral("shots"))});
    if (!app.waitForFinished(240000)) {
        app.kill();
        app.waitForFinished(5000);
        FAIL() << "the tour did not finish: " << app.readAll().toStdString();
    }
    const QString said = QString::fromUtf8(app.readAll());
    ASSERT_EQ(app.exitStatus(), QProcess::NormalExit) << said.toStdString();
    ASSERT_EQ(app.exitCode(), 0) << said.toStdString();

    const QDir references(sourcePath(QStringLiteral("tests/tour/references")));
    const QDir shots(dir.filePath(QStringLiteral("shots")));
    const QStringList taken = shots.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(taken.isEmpty());

    if (mayRenew && qEnvironmentVariableIntValue("QVB_RENEW_REFERENCES") == 1) {
        references.mkpath(QStringLiteral("."));
        for (const QString& old :
             references.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
            QFile::remove(references.filePath(old));
        for (const QString& name : taken)
            ASSERT_TRUE(QFile::copy(shots.filePath(name), references.filePath(name)))
                << name.toStdString();
        std::printf("renewed %lld references in %s\n", static_cast<long long>(taken.size()),
                    qPrintable(references.path()));
        return;
    }

    EXPECT_EQ(references.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name), taken)
        << "the tour takes other pictures than the references hold: renew them "
           "(scripts/renew-references)";
    QDir differences(QDir(QCoreApplication::applicationDirPath()).filePath(differencesName));
    differences.removeRecursively();
    for (const QString& name : taken) {
        const QImage reference(references.filePath(name));
        const QImage shot(shots.filePath(name));
        if (reference.isNull())
            continue;
        const Comparison result = compare(reference, shot);
        if (result.same)
            continue;
        differences.mkpath(QStringLiteral("."));
        const QString base = differences.filePath(QFileInfo(name).completeBaseName());
        shot.save(base + QStringLiteral("-shot.png"));
        differencePicture(reference, shot).save(base + QStringLiteral("-difference.png"));
        ADD_FAILURE() << name.toStdString() << " differs from its reference in "
                      << result.differingShare * 100 << "% of its pixels"
                      << (reference.size() != shot.size() ? " (another size)" : "") << "; see "
                      << base.toStdString() << "-difference.png";
    }
}

TEST_F(TourReferencesTest, EveryScreenLooksAsItsReference) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    runTour(environment, QStringLiteral("tour-differences"), true);
}

// The same tour in a real window system: an X server of its own (Xvfb on a display number it
// picks itself, so runs side by side never meet) and the xcb platform, where the window is
// activated by the window system and its pointer stays where it was put. Every step must pass and
// every picture match the same references; then the kit's tests of tapped, hovered and tabbed-to
// buttons and of where the focus goes run there too, with the X server's own pointer. The sanitizer
// build leaves this to the normal build: once is enough.
TEST_F(TourReferencesTest, EveryScreenLooksAsItsReferenceInARealWindowSystem) {
#if QVB_SANITIZED
    GTEST_SKIP() << "the normal build runs the tour under Xvfb";
#endif
    const QString display = startXServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not start (scripts/setup installs it): "
                                    << xServer.readAllStandardError().toStdString();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("XAUTHORITY"));
    runTour(environment, QStringLiteral("tour-differences-xcb"), false);

    QProcess looks;
    looks.setProcessEnvironment(environment);
    looks.setProcessChannelMode(QProcess::MergedChannels);
    looks.start(builtProgram(QStringLiteral("tests/test_kit")),
                {QStringLiteral("--gtest_filter=TouchLookTest.*")});
    const bool finished = looks.waitForFinished(120000);
    if (!finished)
        looks.kill();
    const QString said = QString::fromUtf8(looks.readAll());
    EXPECT_TRUE(finished && looks.exitStatus() == QProcess::NormalExit && looks.exitCode() == 0 &&
                said.contains(QStringLiteral("[  PASSED  ]")) &&
                !said.contains(QStringLiteral("[  SKIPPED ]")))
        << said.toStdString();
}

} // namespace
