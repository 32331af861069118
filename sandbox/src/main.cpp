#include "SandboxServer.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <csignal>

#include <malloc.h>
#include <sys/resource.h>

namespace {

std::atomic<bool> stopRequested{false};

void requestStop(int) {
    stopRequested = true;
}

} // namespace

int main(int argc, char** argv) {
    // Buffers of requests and answers from 128 KB up are mapped for themselves and given back to
    // the system when freed. Left to itself, the allocator raises this threshold after the first
    // large buffer is freed, and the memory of every later one stays with the process.
    ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Pictures are drawn with fonts but nothing is ever shown: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("qvb-sandbox"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Local stand-in of the cashback service's API server."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (0: any)."),
                                        QStringLiteral("N"), QStringLiteral("18470"));
    const QCommandLineOption configOption(
        QStringLiteral("config"),
        QStringLiteral("App settings JSON with appKey, appSecret, passwordSalt."),
        QStringLiteral("FILE"));
    const QCommandLineOption dataOption(
        QStringLiteral("data"),
        QStringLiteral("Folder for state and uploads (default: a temporary one)."),
        QStringLiteral("DIR"));
    const QCommandLineOption quitOption(QStringLiteral("quit-after"),
                                        QStringLiteral("Stop after this many seconds."),
                                        QStringLiteral("SECONDS"));
    const QCommandLineOption smsOption(QStringLiteral("sms-code"),
                                       QStringLiteral("The SMS code every request gets."),
                                       QStringLiteral("CODE"), QStringLiteral("123456"));
    const QCommandLineOption tokenOption(
        QStringLiteral("token-lifetime"),
        QStringLiteral("Seconds a login token stays valid (default 7 days)."),
        QStringLiteral("SECONDS"));
    parser.addOptions({portOption, configOption, dataOption, quitOption, smsOption, tokenOption});
    parser.process(app);

    QTextStream err(stderr);
    sandbox::SandboxConfig config = sandbox::SandboxConfig::defaults();
    config.logRequests = true;
    bool ok = false;
    config.port = parser.value(portOption).toInt(&ok);
    if (!ok || config.port < 0 || config.port > 65535) {
        err << "qvb-sandbox: --port needs a number from 0 to 65535" << Qt::endl;
        return 2;
    }
    if (parser.isSet(configOption)) {
        QString error;
        if (!config.loadSettings(parser.value(configOption), &error)) {
            err << "qvb-sandbox: " << error << Qt::endl;
            return 2;
        }
    }
    config.smsCode = parser.value(smsOption).trimmed();
    if (config.smsCode.isEmpty()) {
        err << "qvb-sandbox: --sms-code must not be empty" << Qt::endl;
        return 2;
    }
    if (parser.isSet(tokenOption)) {
        config.tokenLifetimeSeconds = parser.value(tokenOption).toInt(&ok);
        if (!ok || config.tokenLifetimeSeconds <= 0) {
            err << "qvb-sandbox: --token-lifetime needs a positive number of seconds" << Qt::endl;
            return 2;
        }
    }
    double quitAfter = 0;
    if (parser.isSet(quitOption)) {
        quitAfter = parser.value(quitOption).toDouble(&ok);
        if (!ok || !std::isfinite(quitAfter) || quitAfter <= 0 || quitAfter > 1e9) {
            err << "qvb-sandbox: --quit-after needs a positive number of seconds" << Qt::endl;
            return 2;
        }
    }
    QTemporaryDir scratch;
    config.dataDir = parser.isSet(dataOption) ? parser.value(dataOption) : scratch.path();

    // Installed before "listening" is printed: whoever waits for that line may signal at once.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    // A write past a file-size limit then fails (EFBIG) as on a full disk, and is refused the
    // same way, instead of killing the server.
    std::signal(SIGXFSZ, SIG_IGN);
    // Every open connection takes a descriptor: as many as may be had.
    if (rlimit files{};
        ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    sandbox::SandboxServer server(config);
    QString error;
    if (!server.start(&error)) {
        err << "qvb-sandbox: " << error << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "qvb-sandbox listening on http://" << config.host << ':' << server.port()
                        << "/qvb-api/1.1.1/\n"
                        << "  demo account: 13800138000 / 123456\n"
                        << "  SMS code: " << config.smsCode << "\n"
                        << "  data folder: " << config.dataDir << Qt::endl;

    // Signals only set a flag; the event loop looks at it (and at the deadline) a few times a
    // second.
    QTimer watch;
    const qint64 deadline =
        quitAfter > 0 ? QDateTime::currentMSecsSinceEpoch() + qint64(quitAfter * 1000) : 0;
    QObject::connect(&watch, &QTimer::timeout, &app, [&] {
        if (stopRequested || (deadline && QDateTime::currentMSecsSinceEpoch() >= deadline))
            app.quit();
    });
    watch.start(100);
    app.exec();
    server.stop();
    QTextStream(stdout) << "qvb-sandbox stopped" << Qt::endl;
    return 0;
}
