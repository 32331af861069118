#include "kit/screens/TabBarController.h"
#include "kit/screens/ViewController.h"
#include "kit/screens/Window.h"
#include "kit/text/TextField.h"
#include "support/Harness.h"
#include "support/Pixels.h"

#include <QApplication>
#include <QCursor>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!support::sameColor(a.pixelColor(x, y), b.pixelColor(x, y), 8))
                ++count;
    return count;
}

// A phone has no pointer resting on a button and no keyboard focus moving between buttons: a tab
// item or a button that was tapped, that the window system's pointer rests on, or that the Tab
// key would reach, looks as it does at rest, and only text fields take the focus. Run on the
// offscreen platform here, and on xcb under Xvfb by the tour's tests (a real window system, whose
// own pointer and activation are used).
TEST(TouchLookTest, aTappedHoveredOrTabbedTabItemOrButtonLooksAsAtRest) {
    kit::Window window(QSize(375, 300));
    auto* home = new kit::ViewController;
    home->setWindowTitle(QStringLiteral("首页"));
    auto* mine = new kit::ViewController;
    mine->setWindowTitle(QStringLiteral("我的"));
    auto* tabs = new kit::TabBarController;
    tabs->setViewControllers({home, mine});
    tabs->setTabItem(0, QStringLiteral("首页"), {});
    tabs->setTabItem(1, QStringLiteral("我的"), {});
    window.setContent(tabs);
    auto* button = new QPushButton(QStringLiteral("提现"), mine);
    button->setGeometry(20, 20, 120, 44);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(support::waitFor([&] { return window.isActiveWindow(); }));
    QWindow* handle = window.windowHandle();
    const QPoint away(300, 100);
    const auto pointAt = [&](QPoint windowPos) {
        // The platform's own pointer: on xcb the X server moves it and reports the crossing.
        QCursor::setPos(handle->mapToGlobal(windowPos));
        return support::waitFor(
            [&] { return window.rect().contains(window.mapFromGlobal(QCursor::pos())); });
    };

    QToolButton* item = tabs->tabButton(1);
    const QPoint itemCentre = item->mapTo(&window, item->rect().center());
    QTest::mouseClick(handle, Qt::LeftButton, {}, itemCentre);
    ASSERT_EQ(tabs->selectedIndex(), 1);
    const QPoint buttonCentre = button->mapTo(&window, button->rect().center());
    QTest::mouseClick(handle, Qt::LeftButton, {}, buttonCentre);
    QTest::mouseMove(handle, away);
    ASSERT_TRUE(pointAt(away));
    ASSERT_TRUE(support::waitFor([&] { return !item->underMouse() && !button->underMouse(); }));
    const QImage itemAtRest = support::grabShown(item);
    const QImage buttonAtRest = support::grabShown(button);

    QTest::mouseMove(handle, itemCentre);
    ASSERT_TRUE(pointAt(itemCentre));
    ASSERT_TRUE(support::waitFor([&] { return item->underMouse(); }));
    EXPECT_EQ(differingPixels(support::grabShown(item), itemAtRest), 0) << "hovered tab item";
    QTest::mouseMove(handle, away);
    ASSERT_TRUE(pointAt(away));
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(handle, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), item);
    EXPECT_NE(QApplication::focusWidget(), button);
    EXPECT_EQ(item->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(differingPixels(support::grabShown(item), itemAtRest), 0) << "tabbed-to tab item";
    EXPECT_EQ(differingPixels(support::grabShown(button), buttonAtRest), 0) << "tabbed-to button";
}

// Only a tap gives a field the focus: not the window becoming active, nor the screen that held
// the focus going away (which would select the next field's text or raise its picker).
TEST(TouchLookTest, theFocusNeverMovesToAFieldByItself) {
    kit::Window window(QSize(375, 300));
    auto* content = new QWidget;
    auto* leaving = new QWidget(content);
    leaving->setGeometry(0, 0, 375, 150);
    auto* typedIn = new kit::TextField(leaving);
    typedIn->setGeometry(10, 10, 200, 30);
    auto* staying = new QWidget(content);
    staying->setGeometry(0, 150, 375, 150);
    auto* next = new kit::TextField(staying);
    next->setGeometry(10, 10, 200, 30);
    next->setText(QStringLiteral("王五"));
    window.setContent(content);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(support::waitFor([&] { return window.isActiveWindow(); }));
    EXPECT_FALSE(typedIn->hasFocus());
    EXPECT_FALSE(next->hasFocus());

    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      typedIn->mapTo(&window, typedIn->rect().center()));
    ASSERT_TRUE(typedIn->hasFocus());
    leaving->hide();
    EXPECT_FALSE(next->hasFocus());
    EXPECT_FALSE(next->hasSelectedText());
    EXPECT_EQ(QApplication::focusWidget(), &window);
}

} // namespace
