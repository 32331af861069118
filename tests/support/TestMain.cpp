#include "kit/screens/Application.h"
#include "ui/StyleSheet.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The sanitizer build's leak check reports what the test programs lose, not what the font
// library keeps behind Qt's back when a text needs a fallback font.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// The sanitizer runtime of this compiler misreads the dynamic TLS of a library loaded at run time
// (a Qt plugin) and its leak check then dies in its own tracer; without that interception the
// leak check still scans every thread's stacks and static TLS.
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
    return RUN_ALL_TESTS();
}
