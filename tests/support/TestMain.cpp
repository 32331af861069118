#include "kit/network/HttpTransport.h"
#include "kit/network/RemoteImageLoader.h"
#include "kit/screens/Application.h"
#include "ui/StyleSheet.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The sanitizer build's leak check reports what the test programs lose, not what the font
// library keeps behind Qt's back when a text needs a fallback font.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// The sanitizer runtime of this compiler can misread the dynamic TLS it tracks for the main thread
// after many threads have come and gone (a test that starts a server per case), and its leak
// check then dies in its own tracer; without that tracking it still scans every thread's stacks
// and static TLS.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

// One QApplication per test program; every file the app writes goes to a throw-away folder.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dataDir;
    kit::Application::setDataDirectory(dataDir.path());
    // Screens are drawn as in the app, with its one style sheet.
    ui::installStyleSheet();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Requests still on their way are ended and their managers closed while the event loop is
    // there, as the app does when it quits: otherwise the network thread may still hold what an
    // abort posted to it when the process ends, and the leak check reports it.
    kit::HttpTransport::abortRequestsInFlight();
    kit::HttpTransport::abortRequestsInFlight(kit::RemoteImageLoader::shared()->network());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete kit::HttpTransport::sharedManager();
    delete kit::RemoteImageLoader::shared()->network();
    return result;
}
