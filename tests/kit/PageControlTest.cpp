/*
 * Tests the page-dot control: when its dots show, how the current page is clamped, where and in
 * what colours the dots are painted, and how taps beside the centre turn pages. Each render goes
 * onto an all-black image, so any pixel the control paints reads as non-black.
 */
#include "kit/lists/PageControl.h"

#include "support/Harness.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace {

QImage rendered(kit::PageControl& control) {
    QImage image(control.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    control.render(&image);
    return image;
}

TEST(PageControlTest, DotsShownByPageCount) {
    struct Case {
        int pages;
        bool hidesForSinglePage;
        bool shows;
    };
    // With 0 pages no dots show; with 1 page they show unless hidesForSinglePage is set; with 2
    // pages they show even when it is set.
    for (const Case& c :
         {Case{0, false, false}, Case{1, false, true}, Case{1, true, false}, Case{2, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.pages << " " << c.hidesForSinglePage);
        kit::PageControl control;
        control.resize(200, 37);
        control.setHidesForSinglePage(c.hidesForSinglePage);
        control.setNumberOfPages(c.pages);
        EXPECT_EQ(control.showsDots(), c.shows);
        const QImage image = rendered(control);
        // In a 200 by 37 control a single dot sits on the centre pixel. With two or more dots the
        // centre falls between them and stays black, so only the one-page case marks it.
        EXPECT_EQ(image.pixelColor(100, 18) != QColor(Qt::black), c.shows && c.pages == 1);
    }
}

TEST(PageControlTest, CurrentPageIsHeldToThePages) {
    kit::PageControl control;
    control.setNumberOfPages(3);
    // The page is clamped into 0..2: 5 gives 2, -1 gives 0, and dropping to one page pulls page 2
    // back to 0.
    control.setCurrentPage(5);
    EXPECT_EQ(control.currentPage(), 2);
    control.setCurrentPage(-1);
    EXPECT_EQ(control.currentPage(), 0);
    control.setCurrentPage(2);
    control.setNumberOfPages(1);
    EXPECT_EQ(control.currentPage(), 0);
}

TEST(PageControlTest, PaintsDotsInTheirColours) {
    kit::PageControl control;
    control.resize(200, 37);
    control.setNumberOfPages(3);
    control.setCurrentPage(1);
    control.setPageIndicatorTintColor(Qt::red);
    control.setCurrentPageIndicatorTintColor(Qt::green);
    const QImage image = rendered(control);
    for (int page = 0; page < 3; ++page) {
        const QPoint centre = control.dotRect(page).center().toPoint();
        EXPECT_EQ(image.pixelColor(centre), page == 1 ? QColor(Qt::green) : QColor(Qt::red));
    }
    // The middle of three dots is centred in the control: x is 200/2 = 100 and y is 37/2 = 18.5.
    EXPECT_EQ(control.dotRect(1).center(), QPointF(100, 18.5));
}

TEST(PageControlTest, TapOnASideTurnsOnePage) {
    kit::PageControl control;
    control.resize(200, 37);
    control.setNumberOfPages(3);
    QSignalSpy spy(&control, &kit::PageControl::valueChanged);
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(180, 18));
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(180, 18));
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(180, 18));
    // The third right-hand tap finds the last page already shown and changes nothing. So two
    // forward turns and one back make three signals, the last carrying page 1.
    EXPECT_EQ(control.currentPage(), 2);
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(20, 18));
    EXPECT_EQ(control.currentPage(), 1);
    ASSERT_EQ(spy.size(), 3);
    EXPECT_EQ(spy.at(2).at(0).toInt(), 1);
}

} // namespace
