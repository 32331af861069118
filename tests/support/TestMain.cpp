#include "kit/Application.h"
#include "ui/StyleSheet.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
