#include "app/AppMain.h"

#include "app/AppDelegate.h"
#include "app/RootViewController.h"
#include "app/ScreenshotFile.h"
#include "app/ScriptDriver.h"
#include "app/Settling.h"
#include "kit/core/Clock.h"
#include "kit/data/InputFile.h"
#include "kit/network/HttpTransport.h"
#include "kit/network/RemoteImageLoader.h"
#include "kit/screens/Application.h"
#include "kit/screens/Window.h"
#include "kit/services/PhotoPicker.h"
#include "kit/services/PushService.h"
#include "kit/text/FontWarmUp.h"
#include "net/HttpClient.h"
#include "ui/Images.h"
#include "ui/StyleSheet.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPixmap>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdio>
#include <functional>
#include <future>
#include <memory>

namespace app {

namespace {

// Runs done once, when the first screen has settled: nothing of the network in flight and the
// event loop found idle twice in a row, since an answer handled in one turn may send the next
// request. No timer: whatever the machine's speed, the picture shows the screen as answered.
void whenSettled(QObject* context, std::function<void()> done) {
    auto quietTurns = std::make_shared<int>(0);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(QAbstractEventDispatcher::instance(),
                                   &QAbstractEventDispatcher::aboutToBlock, context,
                                   [context, quietTurns, connection, done = std::move(done)] {
                                       if (appBusy()) {
                                           *quietTurns = 0;
                                           return;
                                       }
                                       if (++*quietTurns < 2) {
                                           // An idle loop would block for good: one more turn is
                                           // asked for.
                                           kit::post(context, [] {});
                                           return;
                                       }
                                       QObject::disconnect(*connection);
                                       kit::post(context, done);
                                   });
}

void printError(const QString& text) {
    std::fprintf(stderr, "qvb: %s\n", qPrintable(text));
}

bool readFile(const QString& path, QByteArray* bytes) {
    QString error;
    if (!kit::InputFile::read(path, kit::PushService::kMaxPayloadBytes, bytes, &error)) {
        printError(QStringLiteral("cannot use %1: %2").arg(path, error));
        return false;
    }
    return true;
}

// The largest side of a screen the window is made for; beyond, the window and its pictures take
// gigabytes.
constexpr int kMostScreenSide = 4096;
constexpr int kLeastScreenSide = 10;

// The options, read before the application object is made: which kind it is, and on which
// platform, depends on them.
struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption help = parser.addHelpOption();
    QCommandLineOption config{QStringLiteral("config"),
                              QStringLiteral("Deployment settings (JSON)."),
                              QStringLiteral("FILE")};
    QCommandLineOption dataDir{QStringLiteral("data-dir"),
                               QStringLiteral("Folder of the user's data."), QStringLiteral("DIR")};
    QCommandLineOption screen{QStringLiteral("screen"),
                              QStringLiteral("Screen size in points, each side from %1 to %2.")
                                  .arg(kLeastScreenSide)
                                  .arg(kMostScreenSide),
                              QStringLiteral("WxH")};
    QCommandLineOption push{
        QStringLiteral("push"),
        QStringLiteral("Deliver a notification payload (JSON) to the running app."),
        QStringLiteral("FILE")};
    QCommandLineOption launch{
        QStringLiteral("launch-notification"),
        QStringLiteral("Start as if launched from this notification payload."),
        QStringLiteral("FILE")};
    QCommandLineOption screenshot{
        QStringLiteral("screenshot"),
        QStringLiteral("Save a PNG of the window once started, then quit."),
        QStringLiteral("FILE")};
    QCommandLineOption script{
        QStringLiteral("script"),
        QStringLiteral("Run the steps of this script once started, then quit (1 if a step fails)."),
        QStringLiteral("FILE")};
    QCommandLineOption tourDir{
        QStringLiteral("tour-dir"),
        QStringLiteral("Folder of the screenshots a script takes (default: the current folder)."),
        QStringLiteral("DIR")};
    QCommandLineOption photo{
        QStringLiteral("photo"),
        QStringLiteral("The picture the photo picker chooses when it first opens."),
        QStringLiteral("FILE")};
    QCommandLineOption manualClock{
        QStringLiteral("manual-clock"),
        QStringLiteral("Run the script on app time that moves only as its steps wait, so that "
                       "every run draws the same pictures.")};

    CommandLine() {
        parser.setApplicationDescription(QStringLiteral("The cashback customer app."));
        parser.addOptions({config, dataDir, screen, push, launch, screenshot, script, tourDir,
                           manualClock, photo});
    }
};

// Whether a window system was named or can be reached; without one Qt aborts when the
// application object is made.
bool hasWindowSystem(const QStringList& arguments) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    return std::any_of(arguments.begin(), arguments.end(), [](const QString& argument) {
        return argument == QLatin1String("-platform") ||
               argument.startsWith(QLatin1String("-platform="));
    });
}

} // namespace

int run(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("qvb"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.1.1"));
    CommandLine options;
    QCommandLineParser& parser = options.parser;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Where a window system is at hand, mistakes are told once the application object has taken
    // Qt's own options ("-platform") out of the list; here only what decides the application
    // object is looked at.
    const bool understood = parser.parse(arguments);
    const bool help =
        parser.isSet(options.help) || arguments.contains(QStringLiteral("--help-all"));
    // Neither help nor handing a notification to the running app needs a window system.
    const bool windowless = help || parser.isSet(options.push);
    if (!windowless && !hasWindowSystem(arguments)) {
        if (!understood) {
            printError(parser.errorText());
            return 2;
        }
        // A screenshot or a script is made where no one looks at it (CI, the screenshot tour).
        if (!parser.isSet(options.screenshot) && !parser.isSet(options.script)) {
            printError(QStringLiteral("no display to show the window on (DISPLAY is not set); "
                                      "--screenshot and --script run without one"));
            return 2;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    std::unique_ptr<QCoreApplication> application;
    if (windowless) {
        application = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        kit::FontWarmUp::start();
        application = std::make_unique<QApplication>(argc, argv);
    }
    parser.process(*application);
    if (parser.isSet(options.script) && parser.isSet(options.screenshot)) {
        printError(QStringLiteral("--script takes its own screenshots; leave out --screenshot"));
        return 2;
    }
    if (parser.isSet(options.manualClock) && !parser.isSet(options.script)) {
        printError(QStringLiteral("--manual-clock needs a --script to move the clock"));
        return 2;
    }
    // Installed before anything starts a timer; the text cursor stops blinking on real time.
    std::unique_ptr<kit::ManualClock> manualClock;
    if (parser.isSet(options.manualClock)) {
        manualClock = std::make_unique<kit::ManualClock>();
        QApplication::setCursorFlashTime(0);
    }

    if (parser.isSet(options.dataDir))
        kit::Application::setDataDirectory(parser.value(options.dataDir));

    QString configPath = parser.value(options.config);
    if (configPath.isEmpty())
        configPath = QStandardPaths::locate(QStandardPaths::AppConfigLocation,
                                            QStringLiteral("config.json"));
    if (!configPath.isEmpty()) {
        QString error;
        if (!kit::Application::loadConfiguration(configPath, &error)) {
            printError(QStringLiteral("cannot use the settings in %1: %2").arg(configPath, error));
            return 2;
        }
    }

    if (parser.isSet(options.push)) {
        QByteArray payload;
        if (!readFile(parser.value(options.push), &payload))
            return 1;
        QString error;
        if (!kit::PushService::sendToRunningApp(kit::Application::dataDirectory(), payload,
                                                &error)) {
            printError(error);
            return 1;
        }
        return 0;
    }

    // Everything the app keeps goes there: a place it cannot write in would lose it all unseen.
    if (QString error; !kit::Application::checkDataDirectory(&error)) {
        printError(QStringLiteral("cannot keep the app's data in %1: %2")
                       .arg(kit::Application::dataDirectory(), error));
        return 2;
    }

    if (parser.isSet(options.screen)) {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"))
                .match(parser.value(options.screen));
        const QSize size = match.hasMatch()
                               ? QSize(match.captured(1).toInt(), match.captured(2).toInt())
                               : QSize();
        if (std::min(size.width(), size.height()) < kLeastScreenSide ||
            std::max(size.width(), size.height()) > kMostScreenSide) {
            printError(QStringLiteral("--screen wants WIDTHxHEIGHT, each side from %1 to %2 "
                                      "points, such as 375x667")
                           .arg(kLeastScreenSide)
                           .arg(kMostScreenSide));
            return 2;
        }
        kit::Window::setDefaultSize(size);
    }

    QVariantMap launchOptions;
    if (parser.isSet(options.launch)) {
        QByteArray bytes;
        if (!readFile(parser.value(options.launch), &bytes))
            return 1;
        QJsonParseError parseError{};
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
        if (doc.isNull()) {
            printError(QStringLiteral("%1 holds no JSON: %2")
                           .arg(parser.value(options.launch), parseError.errorString()));
            return 1;
        }
        // Whatever the file holds is handed over; the delegate takes only a dictionary.
        launchOptions.insert(AppDelegate::kRemoteNotificationKey,
                             doc.isObject() ? QVariant(doc.object().toVariantMap())
                                            : QVariant(doc.array().toVariantList()));
    }

    if (parser.isSet(options.photo)) {
        const QFileInfo photo(parser.value(options.photo));
        if (!photo.isFile()) {
            printError(QStringLiteral("--photo: no picture file %1").arg(photo.filePath()));
            return 2;
        }
        kit::PhotoPicker::setPendingChoice(photo.absoluteFilePath());
    }

    ui::installStyleSheet();

    // Reachability is watched from the start, before any screen can send a request.
    HttpClient::load();

    // The font configuration is still being read on its own thread: the first screen's pictures
    // are decoded meanwhile instead of as the screen asks for them. The window is the first to
    // measure text.
    for (const QString& name : RootViewController::picturesShownFirst())
        ui::imageNamed(name);
    kit::FontWarmUp::wait();
    AppDelegate delegate;
    kit::Window window(kit::Window::defaultSize());
    window.setWindowTitle(QStringLiteral("qvb"));
    window.setContent(new RootViewController);
    delegate.setWindow(&window);
    window.show();
    QObject::connect(application.get(), &QCoreApplication::aboutToQuit, &delegate, [&delegate] {
        kit::HttpTransport::abortRequestsInFlight();
        kit::HttpTransport::abortRequestsInFlight(kit::RemoteImageLoader::shared()->network());
        delegate.applicationWillTerminate();
    });

    delegate.didFinishLaunchingWithOptions(launchOptions);

    std::unique_ptr<ScriptDriver> script;
    if (parser.isSet(options.script)) {
        script = std::make_unique<ScriptDriver>(&window, &delegate);
        script->setTourDirectory(parser.value(options.tourDir));
        if (manualClock)
            script->setWaiter(settlingWaiter(manualClock.get()));
        QString error;
        if (!script->load(parser.value(options.script), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        // Queued behind what start-up queued, so the script starts on the settled first screen.
        kit::post(script.get(), [driver = script.get()] {
            const bool ok = driver->run();
            for (const QString& path : driver->screenshots())
                std::printf("%s\n", qPrintable(path));
            std::fflush(stdout);
            if (!ok)
                std::fprintf(stderr, "%s\n", qPrintable(driver->failure()));
            QCoreApplication::exit(ok ? 0 : 1);
        });
        // On the manual clock, queued calls wait for the clock; the event loop's first turn
        // hands them over, and the script then moves the clock itself.
        if (manualClock)
            QMetaObject::invokeMethod(
                application.get(), [clock = manualClock.get()] { clock->flush(); },
                Qt::QueuedConnection);
    }

    // The picture is written while the app shuts down; the process ends once it is on disk.
    std::future<QString> screenshotWritten;
    if (parser.isSet(options.screenshot)) {
        const QString path = parser.value(options.screenshot);
        whenSettled(&window, [&window, &screenshotWritten, path] {
            screenshotWritten =
                std::async(std::launch::async, [image = window.grab().toImage(), path] {
                    QString error;
                    return writeScreenshot(image, path, &error) ? QString() : error;
                });
            QCoreApplication::exit(0);
        });
    }

    const int status = application->exec();
    if (!screenshotWritten.valid())
        return status;
    const QString path = parser.value(options.screenshot);
    if (const QString error = screenshotWritten.get(); !error.isEmpty()) {
        printError(QStringLiteral("cannot write the screenshot %1: %2").arg(path, error));
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    std::fflush(stdout);
    return status;
}

} // namespace app
