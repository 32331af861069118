#include "kit/screens/Window.h"

#include <gtest/gtest.h>

#include <memory>

// Layout formulas read the screen size before any window exists (cell heights asked for by a
// list built off screen) as well as after, and must get the phone's size both times.
TEST(WindowTest, ScreenSizeIsTheKeyWindowsElseTheDefault) {
    const QSize before = kit::Window::defaultSize();
    kit::Window::setDefaultSize(QSize(320, 480));
    EXPECT_EQ(kit::Window::screenSize(), QSize(320, 480));
    {
        auto window = std::make_unique<kit::Window>(QSize(414, 736));
        EXPECT_EQ(kit::Window::screenSize(), QSize(414, 736));
    }
    EXPECT_EQ(kit::Window::screenSize(), QSize(320, 480));
    kit::Window::setDefaultSize(before);
}
