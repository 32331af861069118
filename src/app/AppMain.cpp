#include "app/AppMain.h"

#include "app/AppDelegate.h"
#include "app/RootViewController.h"
#include "app/ScreenshotFile.h"
#include "app/ScriptDriver.h"
#include "kit/Application.h"
#include "kit/Clock.h"
#include "kit/FontWarmUp.h"
#include "kit/HttpTransport.h"
#include "kit/RemoteImageLoader.h"
#include "kit/Window.h"
#include "kit/services/PhotoPicker.h"
#include "kit/services/PushService.h"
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
                                       if (ScriptDriver::busy()) {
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

bool wantsPush(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--push" || arg.startsWith("--push="))
            return true;
    }
    return false;
}

bool hasOption(int argc, char** argv, const char* name) {
    const QByteArray option(name);
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == option || arg.startsWith(option + '='))
            return true;
    }
    return false;
}

void printError(const QString& text) {
    std::fprintf(stderr, "qvb: %s\n", qPrintable(text));
}

bool readFile(const QString& path, QByteArray* bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        printError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    *bytes = file.readAll();
    return true;
}

} // namespace

int run(int argc, char** argv) {
    kit::FontWarmUp::start();
    QCoreApplication::setApplicationName(QStringLiteral("qvb"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.1.1"));
    // Handing a notification to the running app needs no display.
    std::unique_ptr<QCoreApplication> application;
    // A script drives the app where no one looks at it (CI, the screenshot tour).
    if (hasOption(argc, argv, "--script") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (wantsPush(argc, argv))
        application = std::make_unique<QCoreApplication>(argc, argv);
    else
        application = std::make_unique<QApplication>(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The cashback customer app."));
    parser.addHelpOption();
    const QCommandLineOption configOption(QStringLiteral("config"),
                                          QStringLiteral("Deployment settings (JSON)."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption dataOption(QStringLiteral("data-dir"),
                                        QStringLiteral("Folder of the user's data."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption screenOption(
        QStringLiteral("screen"), QStringLiteral("Screen size in points."), QStringLiteral("WxH"));
    const QCommandLineOption pushOption(
        QStringLiteral("push"),
        QStringLiteral("Deliver a notification payload (JSON) to the running app."),
        QStringLiteral("FILE"));
    const QCommandLineOption launchOption(
        QStringLiteral("launch-notification"),
        QStringLiteral("Start as if launched from this notification payload."),
        QStringLiteral("FILE"));
    const QCommandLineOption screenshotOption(
        QStringLiteral("screenshot"),
        QStringLiteral("Save a PNG of the window once started, then quit."),
        QStringLiteral("FILE"));
    const QCommandLineOption scriptOption(
        QStringLiteral("script"),
        QStringLiteral("Run the steps of this script once started, then quit (1 if a step fails)."),
        QStringLiteral("FILE"));
    const QCommandLineOption tourDirOption(
        QStringLiteral("tour-dir"),
        QStringLiteral("Folder of the screenshots a script takes (default: the current folder)."),
        QStringLiteral("DIR"));
    const QCommandLineOption photoOption(
        QStringLiteral("photo"),
        QStringLiteral("The picture the photo picker chooses when it first opens."),
        QStringLiteral("FILE"));
    const QCommandLineOption manualClockOption(
        QStringLiteral("manual-clock"),
        QStringLiteral("Run the script on app time that moves only as its steps wait, so that "
                       "every run draws the same pictures."));
    parser.addOptions({configOption, dataOption, screenOption, pushOption, launchOption,
                       screenshotOption, scriptOption, tourDirOption, manualClockOption,
                       photoOption});
    parser.process(*application);
    if (parser.isSet(scriptOption) && parser.isSet(screenshotOption)) {
        printError(QStringLiteral("--script takes its own screenshots; leave out --screenshot"));
        return 2;
    }
    if (parser.isSet(manualClockOption) && !parser.isSet(scriptOption)) {
        printError(QStringLiteral("--manual-clock needs a --script to move the clock"));
        return 2;
    }
    // Installed before anything starts a timer; the text cursor stops blinking on real time.
    std::unique_ptr<kit::ManualClock> manualClock;
    if (parser.isSet(manualClockOption)) {
        manualClock = std::make_unique<kit::ManualClock>();
        QApplication::setCursorFlashTime(0);
    }

    if (parser.isSet(dataOption))
        kit::Application::setDataDirectory(parser.value(dataOption));

    QString configPath = parser.value(configOption);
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

    if (parser.isSet(pushOption)) {
        QByteArray payload;
        if (!readFile(parser.value(pushOption), &payload))
            return 1;
        QString error;
        if (!kit::PushService::sendToRunningApp(kit::Application::dataDirectory(), payload,
                                                &error)) {
            printError(error);
            return 1;
        }
        return 0;
    }

    if (parser.isSet(screenOption)) {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^(\\d{2,5})x(\\d{2,5})$"))
                .match(parser.value(screenOption));
        if (!match.hasMatch()) {
            printError(QStringLiteral("--screen wants WIDTHxHEIGHT, such as 375x667"));
            return 2;
        }
        kit::Window::setDefaultSize(QSize(match.captured(1).toInt(), match.captured(2).toInt()));
    }

    QVariantMap launchOptions;
    if (parser.isSet(launchOption)) {
        QByteArray bytes;
        if (!readFile(parser.value(launchOption), &bytes))
            return 1;
        QJsonParseError parseError{};
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
        if (doc.isNull()) {
            printError(QStringLiteral("%1 holds no JSON: %2")
                           .arg(parser.value(launchOption), parseError.errorString()));
            return 1;
        }
        // Whatever the file holds is handed over; the delegate takes only a dictionary.
        launchOptions.insert(AppDelegate::kRemoteNotificationKey,
                             doc.isObject() ? QVariant(doc.object().toVariantMap())
                                            : QVariant(doc.array().toVariantList()));
    }

    if (parser.isSet(photoOption)) {
        const QFileInfo photo(parser.value(photoOption));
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
    if (parser.isSet(scriptOption)) {
        script = std::make_unique<ScriptDriver>(&window, &delegate);
        script->setTourDirectory(parser.value(tourDirOption));
        if (manualClock)
            script->setWaiter(ScriptDriver::settlingWaiter(manualClock.get()));
        QString error;
        if (!script->load(parser.value(scriptOption), &error)) {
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
    if (parser.isSet(screenshotOption)) {
        const QString path = parser.value(screenshotOption);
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
    const QString path = parser.value(screenshotOption);
    if (const QString error = screenshotWritten.get(); !error.isEmpty()) {
        printError(QStringLiteral("cannot write the screenshot %1: %2").arg(path, error));
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    std::fflush(stdout);
    return status;
}

} // namespace app
