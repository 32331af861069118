/*
 * Checks IntroPager, a paged guide of cover and background pictures whose last page shows an enter
 * button: turning pages by swipe, the button's fade-in, entering once and the pager's removal,
 * touch drags that start on the button, and how pictures fill pages of other shapes. Time moves
 * only through the harness clock, so tests advance it after each swipe or scroll to let the pages
 * settle and the fade run. The pager is held by QPointer, which turns null once the pager has
 * deleted itself after entering.
 */
#include "kit/lists/IntroPager.h"
#include "kit/lists/PageControl.h"

#include "kit/screens/Window.h"
#include "support/Finger.h"
#include "support/Harness.h"
#include "support/Pixels.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using support::ClockTest;

namespace {

// A small solid picture, enough for each view to hold a non-null pixmap.
QPixmap filled(QColor color) {
    QPixmap pixmap(10, 10);
    pixmap.fill(color);
    return pixmap;
}

class IntroPagerTest : public ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        QList<kit::IntroPager::Page> pages;
        for (QColor color : {Qt::red, Qt::green, Qt::blue})
            pages.append({filled(color), filled(color)});
        host.resize(375, 667);
        // The host owns the pager; the page indicator is hidden and the enter button given a fixed
        // frame that later tests compare against.
        pager = new kit::IntroPager(pages, &host);
        pager->resize(375, 667);
        pager->setPageControlHidden(true);
        pager->setEnterButtonFrame(QRect(75, 487, 225, 150));
        pager->setDidEnterCallback([this] { ++entered; });
        host.show();
    }
    // A horizontal drag at y = 300 through its midpoint, then one second of clock so the page
    // settles.
    void swipe(int fromX, int toX) {
        QTest::mousePress(pager, Qt::LeftButton, {}, QPoint(fromX, 300));
        QTest::mouseMove(pager, QPoint((fromX + toX) / 2, 300));
        QTest::mouseMove(pager, QPoint(toX, 300));
        QTest::mouseRelease(pager, Qt::LeftButton, {}, QPoint(toX, 300));
        advance(1);
    }
    double enterOpacity() const {
        auto* effect =
            qobject_cast<QGraphicsOpacityEffect*>(pager->enterButton()->graphicsEffect());
        // -1 means the button carries no opacity effect.
        return effect ? effect->opacity() : -1;
    }

    QWidget host;
    QPointer<kit::IntroPager> pager;
    int entered = 0;
};

TEST_F(IntroPagerTest, PagesShowTheirPicturesAndTheIndicatorIsHidden) {
    EXPECT_EQ(pager->numberOfPages(), 3);
    EXPECT_TRUE(pager->isPageControlHidden());
    EXPECT_FALSE(pager->coverView(0)->pixmap().isNull());
    EXPECT_FALSE(pager->backgroundView(2)->pixmap().isNull());
    // The three pages are numbered 0 to 2, so index 3 has no cover.
    EXPECT_EQ(pager->coverView(3), nullptr);
    EXPECT_FALSE(pager->enterButton()->isVisible());
    EXPECT_TRUE(pager->enterButton()->text().isEmpty());
    EXPECT_TRUE(pager->enterButton()->styleSheet().contains(QStringLiteral("0.5px solid white")));
}

TEST_F(IntroPagerTest, SwipingTurnsPagesAndTheEnterButtonFadesInOnTheLast) {
    swipe(300, 50);
    // 250 points to the left turns one page, and once settled the current page's container sits at
    // x = 0.
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_EQ(pager->coverView(1)->parentWidget()->x(), 0);
    EXPECT_FALSE(pager->enterButton()->isVisible());
    swipe(300, 50);
    EXPECT_EQ(pager->currentPage(), 2);
    EXPECT_TRUE(pager->enterButton()->isVisible());
    EXPECT_DOUBLE_EQ(enterOpacity(), 1.0);
    EXPECT_EQ(pager->enterButton()->geometry(), QRect(75, 487, 225, 150));
    // Back to the middle page: the button goes again.
    swipe(50, 300);
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_FALSE(pager->enterButton()->isVisible());
    // A short drag settles back on the same page.
    swipe(200, 180);
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_EQ(entered, 0);
}

TEST_F(IntroPagerTest, FadeTakesItsTime) {
    pager->scrollToPage(2, false);
    EXPECT_TRUE(pager->enterButton()->isVisible());
    // 0.1 seconds in, the fade is partway; by 0.4 seconds it has finished.
    advance(0.1);
    EXPECT_GT(enterOpacity(), 0.0);
    EXPECT_LT(enterOpacity(), 1.0);
    advance(0.3);
    EXPECT_DOUBLE_EQ(enterOpacity(), 1.0);
}

TEST_F(IntroPagerTest, TheButtonEntersOnceAndThePagerCloses) {
    pager->scrollToPage(2, false);
    advance(0.5);
    support::tap(pager->enterButton());
    EXPECT_EQ(entered, 1);
    support::tap(pager->enterButton());
    // A second tap before the pager goes does not call the callback again.
    EXPECT_EQ(entered, 1);
    advance(1);
    // One second after entering the pager has deleted itself, so the QPointer is null.
    EXPECT_TRUE(pager.isNull());
}

TEST_F(IntroPagerTest, SwipingOnPastTheLastPageEnters) {
    swipe(300, 50);
    swipe(300, 50);
    EXPECT_EQ(entered, 0);
    // A third left swipe, from the last page, enters instead of turning.
    swipe(300, 50);
    EXPECT_EQ(entered, 1);
    advance(1);
    EXPECT_TRUE(pager.isNull());
}

TEST_F(IntroPagerTest, SwipingBackFromTheFirstPageStaysThere) {
    swipe(50, 300);
    // There is no page before the first, so the pager stays on page 0.
    EXPECT_EQ(pager->currentPage(), 0);
    EXPECT_EQ(entered, 0);
}

// The guide as the app shows it, over a phone window, on its last page, touched by a finger as
// the window system delivers it.
class IntroPagerTouchTest : public ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        // The pager fills the Window's content widget, and each test starts on the last page with
        // the fade finished.
        window = std::make_unique<kit::Window>(QSize(375, 667));
        window->setContent(new QWidget);
        QList<kit::IntroPager::Page> pages;
        for (QColor color : {Qt::red, Qt::green, Qt::blue})
            pages.append({filled(color), filled(color)});
        pager = new kit::IntroPager(pages, window->content());
        pager->setGeometry(0, 0, 375, 667);
        pager->setPageControlHidden(true);
        pager->setEnterButtonFrame(QRect(75, 487, 225, 150));
        pager->setDidEnterCallback([this] { ++entered; });
        window->show();
        finger = std::make_unique<support::Finger>(window.get());
        pager->scrollToPage(2, false);
        advance(1);
    }
    void TearDown() override {
        finger.reset();
        window.reset();
        ClockTest::TearDown();
    }

    std::unique_ptr<kit::Window> window;
    std::unique_ptr<support::Finger> finger;
    QPointer<kit::IntroPager> pager;
    int entered = 0;
};

// A drag past the slop that begins on the enter button moves the pages, as anywhere on the
// guide, and clicks nothing: back a page, or nothing moves; a tap on the button enters.
TEST_F(IntroPagerTouchTest, ADragOnTheEnterButtonPagesAndClicksNothing) {
    const QPoint button = support::centreInWindow(pager->enterButton());
    const struct {
        const char* name;
        QPoint by;
        int page;
    } cases[] = {
        {"back", {150, 0}, 1},        {"back, slanting", {120, -60}, 1},
        {"down", {0, 70}, 2},         {"up", {0, -120}, 2},
        {"a little on", {-30, 0}, 2}, {"just past the slop", {0, 11}, 2},
    };
    for (const auto& c : cases) {
        // Each case starts again on the last page with the button fully shown.
        pager->scrollToPage(2, false);
        advance(1);
        ASSERT_TRUE(pager->enterButton()->isVisible()) << c.name;
        finger->drag(button, button + c.by);
        advance(1);
        EXPECT_EQ(entered, 0) << c.name;
        EXPECT_EQ(pager->currentPage(), c.page) << c.name;
        EXPECT_FALSE(pager->enterButton()->isDown()) << c.name;
        // Whatever page the case ends on, it has settled at x = 0, and the button is not left
        // pressed.
        EXPECT_EQ(pager->coverView(c.page)->parentWidget()->x(), 0) << c.name;
    }

    pager->scrollToPage(2, false);
    advance(1);
    // A move of 4 by -6 stays within the slop and counts as a tap, so it enters.
    finger->drag(button, button + QPoint(4, -6));
    EXPECT_EQ(entered, 1);
    advance(1);
    EXPECT_TRUE(pager.isNull());
}

// A picture made for the phone's tall screen keeps its shapes on a window of another shape: a
// round mark in its middle stays round and in the middle.
TEST_F(IntroPagerTest, PicturesCoverThePageWithoutStretching) {
    QPixmap picture(375, 667);
    picture.fill(Qt::red);
    {
        QPainter painter(&picture);
        // The 100-point square is centred at (187, 333), the middle of the 375 by 667 picture
        // within half a point.
        painter.fillRect(QRect(137, 283, 100, 100), Qt::blue);
    }
    // The first size matches the picture; the other two are smaller and of other shapes, one of
    // them landscape.
    for (const QSize size : {QSize(375, 667), QSize(320, 480), QSize(480, 320)}) {
        QWidget window;
        window.resize(size);
        auto* shown = new kit::IntroPager({{picture, picture}, {picture, picture}}, &window);
        shown->setPageControlHidden(true);
        shown->resize(size);
        window.show();
        const QImage image = support::grabWindow(shown);
        const QRect mark = support::boundingBoxOf(image, Qt::blue);
        // The square keeps equal sides within a pixel, so the picture is scaled evenly rather than
        // stretched.
        EXPECT_NEAR(mark.width(), mark.height(), 1) << size.width() << "x" << size.height();
        EXPECT_NEAR(mark.center().x(), size.width() / 2, 1) << size.width();
        EXPECT_NEAR(mark.center().y(), size.height() / 2, 1) << size.height();
        // No white pixel means the picture covers the whole page, with no bars at the edges.
        EXPECT_EQ(support::countColor(image, Qt::white), 0) << "the page is covered";
    }
}

} // namespace
