/*
 * Drives the shared AutoScroller singleton with a fake clock against real carousels, page controls
 * and a line indicator. Each test builds a Row, hands its list to the scroller, then moves the
 * clock with at() or advance() and reads the carousel's index, scroll offset and item positions.
 * The tests expect two or more banners to step forward every four seconds and wrap from the last
 * to the first, while one or none stay still. They also cover hand swipes, lists that shrink or
 * grow, rebinding to another carousel and a destroyed carousel. Because the scroller is
 * process-wide, TearDown stops it so a running timer cannot reach into the next test.
 */
#include "discovery/banners/AutoScroller.h"
#include "discovery/banners/HomeImageSwitchIndicatorView.h"
#include "kit/core/Clock.h"
#include "kit/lists/Carousel.h"
#include "kit/lists/PageControl.h"

#include "support/Harness.h"

#include <QImage>
#include <QLabel>
#include <QTest>

using support::ClockTest;

namespace {

// A banner row as the screens build it: it shares its list with the scroller and moves its
// page control when the carousel's index changes.
class Row : public kit::CarouselDataSource, public kit::CarouselDelegate {
public:
    // The carousel is given a 300 by 150 size and shown so its item views get real x positions.
    // xOf depends on this, and the ±150 positions checked mid-wrap are half of that 300-pixel
    // width.
    Row() {
        carousel.resize(300, 150);
        carousel.setDataSource(this);
        carousel.setDelegate(this);
        carousel.show();
    }
    // Assigns through the shared pointer instead of replacing it, so the scroller and this data
    // source keep reading one QStringList. Later edits to *list, as in the shrink tests, reach the
    // scroller without binding again.
    void handOver(QStringList items) {
        *list = std::move(items);
        AutoScroller::shareAutoScroller()->autoSwipeViewWithPageViewWithDataSouceArray(
            &carousel, &pageControl, list);
        pageControl.setNumberOfPages(int(list->size()));
        carousel.reloadData();
    }
    int numberOfItems(kit::Carousel*) override { return int(list->size()); }
    // The EXPECTs fail the test if the carousel ever asks for an index outside the list. The
    // bounds guard then leaves the label's text untouched, so a bad index is reported without
    // reading out of range.
    QWidget* viewForItem(kit::Carousel*, int index, QWidget* reusingView) override {
        EXPECT_GE(index, 0);
        EXPECT_LT(index, list->size());
        auto* label = qobject_cast<QLabel*>(reusingView);
        if (!label)
            label = new QLabel;
        if (index >= 0 && index < list->size())
            label->setText(list->at(index));
        return label;
    }
    // Keeps the page control in step with the carousel, so tests can read the page after an
    // automatic step as well as after a swipe.
    void currentItemIndexDidChange(kit::Carousel* view) override {
        pageControl.setCurrentPage(view->currentPage());
    }
    // Returns -1 when the carousel has no view at that index, so a missing item can never pass a
    // position check near 0 or ±150.
    int xOf(int index) const {
        QWidget* view = carousel.itemViewAtIndex(index);
        return view ? view->x() : -1;
    }

    // This pointer is given to the scroller. Tests write through it to change the list the
    // scroller sees.
    std::shared_ptr<QStringList> list = std::make_shared<QStringList>();
    kit::Carousel carousel;
    kit::PageControl pageControl;
};

class AutoScrollerTest : public ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
    }
    void TearDown() override {
        // The scroller outlives each test. Stopping it here keeps one test's timer from firing
        // into the next test's carousel.
        scroller()->stop();
        ClockTest::TearDown();
    }
    static AutoScroller* scroller() { return AutoScroller::shareAutoScroller(); }
    // Moves the clock to an absolute time since the test began.
    void at(double seconds) { advance(seconds - clock->nowMs() / 1000.0); }
    // Drags from x=250 to x=50, two thirds of the carousel's width, then gives the settle
    // animation half a second. NextStepContinuesFromAHandSwipe shows that each call moves one item
    // forward.
    void swipeLeft(Row& row) {
        QTest::mousePress(&row.carousel, Qt::LeftButton, {}, QPoint(250, 75));
        QTest::mouseMove(&row.carousel, QPoint(150, 75));
        QTest::mouseMove(&row.carousel, QPoint(50, 75));
        QTest::mouseRelease(&row.carousel, Qt::LeftButton, {}, QPoint(50, 75));
        advance(0.5);
    }

};

// With a single item the timer never starts, wrap stays off and autoscroll is 0. Twenty seconds,
// or five intervals, pass without the index moving.
TEST_F(AutoScrollerTest, OneBannerStaysStill) {
    Row row;
    row.handOver({"a"});
    EXPECT_FALSE(scroller()->timer()->isActive());
    EXPECT_FALSE(row.carousel.wrapEnabled());
    EXPECT_EQ(row.carousel.autoscroll(), 0);
    EXPECT_EQ(row.pageControl.numberOfPages(), 1);
    EXPECT_TRUE(row.pageControl.showsDots());
    at(20);
    EXPECT_EQ(row.carousel.currentItemIndex(), 0);
    EXPECT_FALSE(row.carousel.wrapEnabled());
}

// Timeline for a 4-second repeating interval. Nothing moves at 3.9. The step fired at 4 is half
// done at 4.4 (offset 0.5) and settled by 4.8. Later steps fire at 8 and 12, and the one at 12
// wraps from 2 to 0.
TEST_F(AutoScrollerTest, ThreeBannersStepEveryFourSecondsAndWrapForward) {
    Row row;
    row.handOver({"a", "b", "c"});
    EXPECT_EQ(scroller()->swipeView(), &row.carousel);
    EXPECT_EQ(scroller()->page_View(), &row.pageControl);
    EXPECT_EQ(scroller()->dataSouceArray().get(), row.list.get());
    EXPECT_TRUE(scroller()->timer()->repeats());
    EXPECT_EQ(scroller()->timer()->interval(), 4.0);

    at(3.9);
    EXPECT_EQ(row.carousel.currentItemIndex(), 0);
    at(4.4);
    EXPECT_TRUE(row.carousel.wrapEnabled());
    EXPECT_NEAR(row.carousel.scrollOffset(), 0.5, 0.01);
    at(4.8);
    EXPECT_FALSE(row.carousel.isScrolling());
    EXPECT_EQ(row.carousel.currentItemIndex(), 1);
    EXPECT_EQ(row.pageControl.currentPage(), 1);
    // temp() follows the carousel's index after each automatic step.
    EXPECT_EQ(scroller()->temp(), 1);
    at(8.8);
    EXPECT_EQ(row.carousel.currentItemIndex(), 2);
    at(12.4);
    // The first banner comes in from the right, after the last.
    EXPECT_NEAR(row.xOf(2), -150, 2);
    EXPECT_NEAR(row.xOf(0), 150, 2);
    // By 12.8 the wrapped step has settled, with item 0 back at x=0. The next step at 16 continues
    // normally to 1.
    at(12.8);
    EXPECT_EQ(row.carousel.currentItemIndex(), 0);
    EXPECT_EQ(row.xOf(0), 0);
    at(16.8);
    EXPECT_EQ(row.carousel.currentItemIndex(), 1);
    EXPECT_EQ(row.pageControl.currentPage(), 1);
}

// The swipes at 1 s move the index to 2 but do not restart the timer: at 4.4 the step fired at 4
// is mid-way. It starts from the swiped index 2 and wraps to 0, not to the index the timer would
// have reached.
TEST_F(AutoScrollerTest, NextStepContinuesFromAHandSwipe) {
    Row row;
    row.handOver({"a", "b", "c"});
    at(1);
    swipeLeft(row);
    swipeLeft(row);
    EXPECT_EQ(row.carousel.currentItemIndex(), 2);
    EXPECT_EQ(scroller()->temp(), 2);
    at(4.4);
    EXPECT_NEAR(row.xOf(0), 150, 2);
    at(4.8);
    EXPECT_EQ(row.carousel.currentItemIndex(), 0);
}

// Binding detail rebinds the singleton and resets temp to 0. Detail's two items step to 1 by 9.8,
// about four seconds after binding at 5. Home stays at index 1 and idle through 30 s, so the first
// carousel is no longer driven.
TEST_F(AutoScrollerTest, BindingAnotherCarouselStopsTheFirst) {
    Row home;
    home.handOver({"a", "b", "c"});
    at(5);
    ASSERT_EQ(home.carousel.currentItemIndex(), 1);
    Row detail;
    detail.handOver({"x", "y"});
    EXPECT_EQ(scroller()->swipeView(), &detail.carousel);
    EXPECT_EQ(scroller()->temp(), 0);
    at(9.8);
    EXPECT_EQ(detail.carousel.currentItemIndex(), 1);
    at(30);
    EXPECT_EQ(home.carousel.currentItemIndex(), 1);
    EXPECT_FALSE(home.carousel.isScrolling());
}

TEST_F(AutoScrollerTest, AListThatShrinksIsNeverSteppedPastItsEnd) {
    // after is the list's new contents; expectedAt is the index expected after each of three
    // following steps.
    struct Case {
        QStringList after;
        QList<int> expectedAt;
    };
    // The list shrinks while item 2 is in view and the row does not reload its carousel: with
    // fewer than two left nothing moves; with two the next step starts again from the first.
    for (const Case& c :
         {Case{{"a"}, {2, 2, 2}}, Case{{}, {2, 2, 2}}, Case{{"a", "b"}, {0, 1, 0}}}) {
        SCOPED_TRACE(c.after.join(',').toStdString());
        Row row;
        row.handOver({"a", "b", "c"});
        // Nine seconds pass the steps at 4 and 8, leaving item 2 in view with the next step due at
        // 12.
        advance(9);
        ASSERT_EQ(row.carousel.currentItemIndex(), 2);
        *row.list = c.after;
        for (int expected : c.expectedAt) {
            // 3.4 s on from 9 is 12.4, mid-way through the step at 12 (then 16.4, 20.4). With
            // fewer than two items the carousel must be idle at that point.
            advance(3.4);
            if (c.after.size() < 2) {
                EXPECT_FALSE(row.carousel.isScrolling());
            }
            // The other 0.6 s brings each round to a whole multiple of four plus one, after the
            // step has settled.
            advance(0.6);
            EXPECT_EQ(row.carousel.currentItemIndex(), expected);
        }
        // Each case's Row binds the same singleton, so it is stopped before the next case builds
        // its Row.
        scroller()->stop();
    }
}

// The reload with one item puts the carousel at 0, and the steps at 8 and 12 leave it idle.
// Growing to two without a reload is enough for the step at 16 to move it to 1 by 16.8.
TEST_F(AutoScrollerTest, ShrinkingBelowTwoStopsSteppingUntilItGrowsAgain) {
    Row row;
    row.handOver({"a", "b", "c"});
    at(5);
    *row.list = QStringList{"a"};
    row.carousel.reloadData();
    at(13);
    EXPECT_FALSE(row.carousel.isScrolling());
    EXPECT_EQ(row.carousel.currentItemIndex(), 0);
    *row.list = QStringList{"a", "b"};
    at(16.8);
    EXPECT_EQ(row.carousel.currentItemIndex(), 1);
}

// An empty list starts no timer and builds no views. A Row destroyed while bound clears swipeView
// to null, and by 10 s the timer is inactive, so nothing steps the deleted carousel.
TEST_F(AutoScrollerTest, EmptyListAndGoneCarouselAreHarmless) {
    {
        Row row;
        row.handOver({});
        EXPECT_FALSE(scroller()->timer()->isActive());
        EXPECT_TRUE(row.carousel.visibleItemViews().isEmpty());
    }
    {
        Row row;
        row.handOver({"a", "b"});
    }
    EXPECT_EQ(scroller()->swipeView(), nullptr);
    at(10);
    EXPECT_FALSE(scroller()->timer()->isActive());
}

// The first call creates the singleton before the Row exists. The index change on a carousel that
// was never handed over still sets temp to 2.
TEST_F(AutoScrollerTest, EveryCarouselReportsItsIndex) {
    scroller();
    Row unbound;
    *unbound.list = QStringList{"a", "b", "c"};
    unbound.carousel.reloadData();
    unbound.carousel.setCurrentItemIndex(2);
    EXPECT_EQ(scroller()->temp(), 2);
}

// Binding to a line indicator resets it from 2 to 0. Its bar reaches the first third of the
// 300-pixel width, 100 pixels, within 0.3 s. The first step comes four seconds after binding at 1
// and has settled by 5.8.
TEST_F(AutoScrollerTest, LineViewBinding) {
    Row row;
    *row.list = QStringList{"a", "b", "c"};
    HomeImageSwitchIndicatorView line(QRect(0, 0, 300, 4));
    line.setIndicatorCounts(3);
    line.setCurrentIndicatorIndex(2);
    advance(1);
    scroller()->autoSwipeViewWithLineViewWithDataSouceArray(&row.carousel, &line, row.list);
    EXPECT_EQ(scroller()->lineView(), &line);
    EXPECT_EQ(line.currentIndicatorIndex(), 0u);
    advance(0.3);
    EXPECT_EQ(line.indicatorView()->geometry(), QRect(0, 0, 100, 4));
    at(5.8);
    EXPECT_EQ(row.carousel.currentItemIndex(), 1);
}

// With n counts the bar is width/n wide at x = index·width/n, sitting on the bottom edge with its
// own height. With 3 counts, height 4 and width 600, index 1 gives (200, 6, 200, 4).
TEST_F(AutoScrollerTest, IndicatorLayout) {
    HomeImageSwitchIndicatorView line(QRect(0, 0, 300, 10));
    line.show();
    EXPECT_EQ(line.indicatorHeight(), 10);
    EXPECT_EQ(line.indicatorColor(), QColor("#0db09b"));
    const QRect untouched = line.indicatorView()->geometry();
    line.setCurrentIndicatorIndex(1);
    advance(0.3);
    // Without counts nothing is laid out.
    EXPECT_EQ(line.indicatorView()->geometry(), untouched);

    // Setting counts lays out at once, with no animation.
    line.setIndicatorCounts(3);
    EXPECT_EQ(line.indicatorView()->geometry(), QRect(100, 0, 100, 10));
    EXPECT_EQ(line.indicatorView()->palette().color(QPalette::Window), QColor("#0db09b"));
    line.setIndicatorHeight(4);
    EXPECT_EQ(line.indicatorView()->geometry(), QRect(100, 6, 100, 4));
    line.resize(600, 10);
    EXPECT_EQ(line.indicatorView()->geometry(), QRect(200, 6, 200, 4));

    // Moving from index 1 to 2 animates over 0.3 s: half-way at 0.15 the bar is near 300, between
    // 200 and 400.
    line.setCurrentIndicatorIndex(2);
    advance(0.15);
    EXPECT_NEAR(line.indicatorView()->x(), 300, 3);
    advance(0.15);
    EXPECT_EQ(line.indicatorView()->geometry(), QRect(400, 6, 200, 4));

    // Rendered with children: the track at (10, 2) is black at alpha 128, and the bar pixel at
    // (500, 8) lies inside (400, 6, 200, 4) and has the indicator colour.
    QImage image(line.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    line.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(10, 2).alpha(), 128);
    EXPECT_EQ(image.pixelColor(10, 2).red(), 0);
    EXPECT_EQ(image.pixelColor(500, 8).rgb(), QColor("#0db09b").rgb());
}

} // namespace
