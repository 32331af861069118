// The first frame: how long `qvb --screenshot` takes from start until its picture of the settled
// first screen is written (the home list with its banners, rows and pictures, answered by the
// sandbox started here), beside a bare Qt program that shows a phone-sized window and writes its
// picture at once. Each program is started afresh for every run, the two alternating so they see
// the same machine load; the ratio is qvb / bare (target: at most 2). The sandbox runs as a
// process of its own.
//
//   bench_firstframe [--runs N]      (15 runs of each by default)
//
// "cold" starts with an empty picture cache every run, "warm" keeps the one of the run before.
#include "SandboxProcess.h"
#include "kit/screens/Application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The bare program: a window of the same size with a little text, its picture written once the
// event loop first turns.
int bareWindow(int argc, char** argv, const QString& path) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(375, 667);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("首页")));
    window.show();
    QMetaObject::invokeMethod(
        &window,
        [&window, path] { QCoreApplication::exit(window.grab().save(path, "PNG") ? 0 : 1); },
        Qt::QueuedConnection);
    return app.exec();
}

double runMs(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    const auto start = Clock::now();
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "bench_firstframe: %s failed\n", qPrintable(program));
        std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::strcmp(argv[1], "--bare-window") == 0)
        return bareWindow(argc, argv, QString::fromLocal8Bit(argv[2]));
    QApplication app(argc, argv);
    int runs = 15;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));

    // The sandbox in a process of its own, as scripts/run starts it: this one only waits.
    QTemporaryDir work;
    QProcess sandbox;
    const QJsonObject settings =
        bench::startSandbox(sandbox, work.filePath(QStringLiteral("sandbox")), "bench_firstframe");
    if (settings.isEmpty())
        return 1;
    const QByteArray config = QJsonDocument(settings).toJson();
    const QString configFile = work.filePath(QStringLiteral("config.json"));
    QFile file(configFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size())
        return 1;
    file.close();

    const QString self = QCoreApplication::applicationFilePath();
    const QString picture = work.filePath(QStringLiteral("shot.png"));
    std::vector<double> cold, warm, bare;
    for (const bool keepCache : {false, true}) {
        const QString dataDir =
            work.filePath(keepCache ? QStringLiteral("warm") : QStringLiteral("cold"));
        for (int run = 0; run <= runs; ++run) {
            if (!keepCache)
                QDir(dataDir).removeRecursively();
            QDir().mkpath(dataDir);
            // Past the first-launch guide, as every later start is.
            QFile defaults(QDir(dataDir).filePath(QStringLiteral("defaults.json")));
            if (!defaults.open(QIODevice::WriteOnly) ||
                defaults.write(R"({"isFirstLaunch": true})") < 0)
                return 1;
            defaults.close();
            const double app =
                runMs(QStringLiteral(QVB_APP),
                      {QStringLiteral("--config"), configFile, QStringLiteral("--data-dir"),
                       dataDir, QStringLiteral("--screenshot"), picture});
            const double plain = runMs(self, {QStringLiteral("--bare-window"), picture});
            // The first run of each kind only warms the system's file cache.
            if (run == 0)
                continue;
            (keepCache ? warm : cold).push_back(app);
            bare.push_back(plain);
        }
    }
    const double b = median(bare);
    std::printf("first frame, median of %d runs each\n", runs);
    std::printf("  bare Qt window             %7.1f ms\n", b);
    std::printf("  qvb, cold picture cache    %7.1f ms   ratio %.2f\n", median(cold),
                b > 0 ? median(cold) / b : 0);
    std::printf("  qvb, warm picture cache    %7.1f ms   ratio %.2f\n", median(warm),
                b > 0 ? median(warm) / b : 0);
    sandbox.terminate();
    sandbox.waitForFinished(10000);
    return 0;
}
