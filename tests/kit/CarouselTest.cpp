/*
 * Exercises the paging carousel with Banner acting as both data source and delegate, plus a static
 * index-change hook installed per test. The fixture sizes the carousel to 300x150, so a page is
 * 300 px wide, half a page is 150 px, and scroll offsets count in pages. Tests load data through
 * fill, which reloads, shows and flushes the clock, then clears the log so only later reports
 * remain. Movement comes from scrollToItemAtIndex with a duration, from simulated mouse drags, or
 * from a Finger that delivers events through the window system. Positions are then read back from
 * the item views.
 */
#include "kit/lists/Carousel.h"

#include "support/Finger.h"
#include "support/Harness.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <set>

using support::ClockTest;

namespace {

// Items are labels showing their index; every request and every index change is logged.
class Banner : public kit::CarouselDataSource, public kit::CarouselDelegate {
public:
    // Given as the item count each time the carousel asks; tests change it between layout passes
    // to shrink the list.
    int count = 0;
    // Counts calls to numberOfItems, so a test can tell whether a layout pass read the count
    // again.
    int countAsked = 0;
    // Labels created so far; it stays small only while views are recycled.
    int made = 0;
    // Every non-null view the carousel offered back for reuse.
    QList<QWidget*> reusedGiven;
    // Hook and delegate reports in arrival order, as "hook N" or "delegate N".
    QStringList log;
    QList<int> selected;

    int numberOfItems(kit::Carousel*) override {
        ++countAsked;
        return count;
    }
    // Reuses the offered view when it is a label, otherwise makes one, and always writes the index
    // as text so shownText can tell which item a view holds. The EXPECTs fail the test if the
    // carousel ever asks for an index outside 0..count-1.
    QWidget* viewForItem(kit::Carousel*, int index, QWidget* reusingView) override {
        EXPECT_GE(index, 0);
        EXPECT_LT(index, count);
        auto* label = qobject_cast<QLabel*>(reusingView);
        if (reusingView)
            reusedGiven << reusingView;
        if (!label) {
            label = new QLabel;
            ++made;
        }
        label->setText(QString::number(index));
        return label;
    }
    void currentItemIndexDidChange(kit::Carousel* carousel) override {
        log << QStringLiteral("delegate %1").arg(carousel->currentItemIndex());
    }
    void didSelectItemAtIndex(kit::Carousel*, int index) override { selected << index; }
};

QString shownText(QWidget* view) {
    auto* label = qobject_cast<QLabel*>(view);
    // Empty for a null view or one that is not a label.
    return label ? label->text() : QString();
}

class CarouselTest : public ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        // The hook is static and shared by every carousel, so it is set per test and cleared in
        // TearDown; otherwise a later test could call into a dead fixture.
        kit::Carousel::setIndexChangeReporter([this](kit::Carousel*, int index) {
            banner.log << QStringLiteral("hook %1").arg(index);
        });
        carousel.resize(300, 150);
        carousel.setDataSource(&banner);
        carousel.setDelegate(&banner);
    }
    void TearDown() override {
        kit::Carousel::setIndexChangeReporter(nullptr);
        ClockTest::TearDown();
    }
    void fill(int count) {
        banner.count = count;
        carousel.reloadData();
        carousel.show();
        clock->flush();
        // Drops the reports made by the initial load.
        banner.log.clear();
    }
    // The x position of the view showing an item, or -1 when none is in sight.
    int xOf(int index) {
        QWidget* view = carousel.itemViewAtIndex(index);
        return view && view->isVisible() ? view->x() : -1;
    }
    void drag(int fromX, int toX) {
        // Press, a midpoint move, the end move and release, all at y 75 (half the 150 px height),
        // then a flush so the release is handled.
        QTest::mousePress(&carousel, Qt::LeftButton, {}, QPoint(fromX, 75));
        QTest::mouseMove(&carousel, QPoint((fromX + toX) / 2, 75));
        QTest::mouseMove(&carousel, QPoint(toX, 75));
        QTest::mouseRelease(&carousel, Qt::LeftButton, {}, QPoint(toX, 75));
        clock->flush();
    }

    Banner banner;
    kit::Carousel carousel;
};

TEST_F(CarouselTest, EmptyCarouselShowsNothingAndIgnoresIndexes) {
    // With no items, out-of-range requests leave the index at 0, no view is made and nothing is
    // reported.
    fill(0);
    carousel.scrollToItemAtIndex(3, 0.8);
    carousel.setCurrentItemIndex(2);
    advance(1);
    EXPECT_EQ(carousel.currentItemIndex(), 0);
    EXPECT_TRUE(carousel.visibleItemViews().isEmpty());
    EXPECT_EQ(banner.made, 0);
    EXPECT_TRUE(banner.log.isEmpty());
}

TEST_F(CarouselTest, AsksForTheCountAtEveryLayoutPass) {
    // reloadData and a resize each ask for the count at least once; after the resize to 320 the
    // only view fills the new bounds.
    fill(2);
    const int before = banner.countAsked;
    carousel.reloadData();
    carousel.resize(320, 150);
    EXPECT_GE(banner.countAsked, before + 2);
    EXPECT_EQ(carousel.itemViewAtIndex(0)->geometry(), QRect(0, 0, 320, 150));
}

TEST_F(CarouselTest, AnimatedScrollPassesThroughTheMiddle) {
    // An 0.8 s scroll to item 1: at 0.2 s the index has not changed yet; at 0.4 s the offset is
    // half a page, so item 0 sits at -150 and item 1 at +150. After 0.8 s item 1 is at 0, only its
    // view is visible, and the change is reported once, hook before delegate.
    fill(3);
    ASSERT_EQ(shownText(carousel.itemViewAtIndex(0)), "0");
    carousel.scrollToItemAtIndex(1, 0.8);
    advance(0.2);
    EXPECT_EQ(carousel.currentItemIndex(), 0);
    advance(0.2);
    EXPECT_NEAR(carousel.scrollOffset(), 0.5, 0.01);
    EXPECT_NEAR(xOf(0), -150, 2);
    EXPECT_NEAR(xOf(1), 150, 2);
    advance(0.4);
    EXPECT_FALSE(carousel.isScrolling());
    EXPECT_EQ(carousel.currentItemIndex(), 1);
    EXPECT_EQ(carousel.currentPage(), 1);
    EXPECT_EQ(xOf(1), 0);
    EXPECT_EQ(carousel.visibleItemViews().size(), 1);
    EXPECT_EQ(banner.log, (QStringList{"hook 1", "delegate 1"}));
}

TEST_F(CarouselTest, PastTheLastItemWrapsForwardOnlyWhenWrapping) {
    for (bool wrap : {true, false}) {
        SCOPED_TRACE(wrap);
        // Wrapping is off while jumping to item 2 so both runs start alike. With wrap, going to 0
        // moves forward past the end, and halfway item 2 is at -150 and item 0 at +150. Without it
        // the scroll runs back through item 1, so halfway the offset is 1.0 with item 1 at 0. Both
        // runs end at an offset of exactly 0.
        fill(3);
        carousel.setWrapEnabled(false);
        carousel.setCurrentItemIndex(2);
        carousel.setWrapEnabled(wrap);
        carousel.scrollToItemAtIndex(0, 0.8);
        advance(0.4);
        if (wrap) {
            // Item 0 comes in from the right, after item 2.
            EXPECT_NEAR(xOf(2), -150, 2);
            EXPECT_NEAR(xOf(0), 150, 2);
        } else {
            EXPECT_NEAR(carousel.scrollOffset(), 1.0, 0.01);
            EXPECT_EQ(xOf(1), 0);
        }
        advance(0.4);
        EXPECT_EQ(carousel.currentItemIndex(), 0);
        EXPECT_EQ(xOf(0), 0);
        EXPECT_NEAR(carousel.scrollOffset(), 0.0, 1e-9);
    }
}

TEST_F(CarouselTest, IndexesAreHeldToTheCount) {
    struct Case {
        bool wrap;
        int asked;
        int expected;
    };
    // Without wrapping the asked index is clamped: 5 gives 2 and -1 gives 0. With wrapping over 3
    // items it wraps around: 4 gives 1, -1 gives 2, 3 gives 0. A duration of 0 applies the change
    // at once.
    for (const Case& c : {Case{false, 5, 2}, Case{false, -1, 0}, Case{true, 4, 1},
                          Case{true, -1, 2}, Case{true, 3, 0}}) {
        SCOPED_TRACE(testing::Message() << c.wrap << " " << c.asked);
        fill(3);
        carousel.setWrapEnabled(c.wrap);
        carousel.setCurrentItemIndex(1);
        carousel.scrollToItemAtIndex(c.asked, 0);
        EXPECT_EQ(carousel.currentItemIndex(), c.expected);
    }
}

TEST_F(CarouselTest, ReportsTheIndexToTheHookBeforeTheDelegate) {
    // Zero-duration changes report at once. The last call asks for the index already held and
    // reports nothing, so four lines come out, not six.
    fill(3);
    carousel.setCurrentItemIndex(2);
    carousel.scrollToItemAtIndex(1, 0);
    carousel.setCurrentItemIndex(1);
    EXPECT_EQ(banner.log, (QStringList{"hook 2", "delegate 2", "hook 1", "delegate 1"}));
}

TEST_F(CarouselTest, ItemViewsAreFewAndReused) {
    // Paging through 5 items, at most 3 labels exist mid-scroll and at most 3 are ever made, so
    // views come back through reusingView; reloadData refills the existing views instead of making
    // new ones.
    fill(5);
    for (int i = 1; i < 5; ++i) {
        carousel.scrollToItemAtIndex(i, 0.8);
        advance(0.4);
        EXPECT_LE(carousel.findChildren<QLabel*>().size(), 3);
        advance(0.4);
        EXPECT_EQ(shownText(carousel.itemViewAtIndex(i)), QString::number(i));
    }
    EXPECT_LE(banner.made, 3);
    EXPECT_FALSE(banner.reusedGiven.isEmpty());
    carousel.reloadData();
    EXPECT_EQ(shownText(carousel.itemViewAtIndex(4)), "4");
    EXPECT_LE(banner.made, 3);
}

TEST_F(CarouselTest, ShrunkListMovesTheIndexBackInRange) {
    // Cutting the count to 1 and resizing forces a layout pass that pulls the index from 2 to 0
    // and reports it. A later scroll to 2 cannot leave the single item, and a count of 0 leaves no
    // views.
    fill(3);
    carousel.setCurrentItemIndex(2);
    banner.log.clear();
    banner.count = 1;
    carousel.resize(300, 151);
    EXPECT_EQ(carousel.currentItemIndex(), 0);
    EXPECT_EQ(shownText(carousel.itemViewAtIndex(0)), "0");
    EXPECT_EQ(banner.log, (QStringList{"hook 0", "delegate 0"}));
    carousel.scrollToItemAtIndex(2, 0.8);
    advance(1);
    EXPECT_EQ(carousel.currentItemIndex(), 0);
    banner.count = 0;
    carousel.reloadData();
    EXPECT_TRUE(carousel.visibleItemViews().isEmpty());
}

TEST_F(CarouselTest, ShrinkingDuringAMoveNeverAsksPastTheEnd) {
    // The list drops from 4 to 2 while a wrapping scroll from 3 to 0 is in flight. The carousel
    // must end below index 2, and Banner's EXPECTs confirm it never asks for index 2 or 3.
    fill(4);
    carousel.setWrapEnabled(true);
    carousel.setCurrentItemIndex(3);
    carousel.scrollToItemAtIndex(0, 0.8);
    advance(0.2);
    banner.count = 2;
    advance(1);
    EXPECT_LT(carousel.currentItemIndex(), 2);
    EXPECT_EQ(carousel.visibleItemViews().size(), 1);
}

TEST_F(CarouselTest, ASwipeTurnsOnePage) {
    // Leftward drags of 230 and 280 px each advance one page. At the last page without wrap a
    // further leftward drag stays put, a rightward drag goes back one, and a 10 px drag settles
    // back. None of these count as a tap.
    fill(3);
    drag(250, 20);
    advance(0.5);
    EXPECT_EQ(carousel.currentItemIndex(), 1);
    drag(280, 0);
    advance(0.5);
    EXPECT_EQ(carousel.currentItemIndex(), 2);
    // No wrapping: the last page stays.
    drag(250, 100);
    advance(0.5);
    EXPECT_EQ(carousel.currentItemIndex(), 2);
    drag(100, 250);
    advance(0.5);
    EXPECT_EQ(carousel.currentItemIndex(), 1);
    // A short drag settles back.
    drag(150, 140);
    advance(0.5);
    EXPECT_EQ(carousel.currentItemIndex(), 1);
    EXPECT_TRUE(banner.selected.isEmpty());
}

// Past the slop across its axis the press is no tap, and the carousel stays on its page; a finger
// on the carousel's own window, as the window system delivers it.
TEST_F(CarouselTest, ADragAcrossItsAxisSelectsNothingAndTurnsNoPage) {
    // From index 1 the offset is 1.0. Each case moves mostly vertically, the last by 11 px, and
    // none changes the page or selects; the closing 9 px move still counts as a tap on item 1.
    fill(3);
    carousel.setCurrentItemIndex(1);
    support::Finger finger(&carousel);
    const struct {
        const char* name;
        QPoint from;
        QPoint to;
    } cases[] = {
        {"down", {150, 20}, {150, 140}},
        {"up", {150, 140}, {152, 60}},
        {"slanting", {200, 10}, {120, 120}},
        {"just past the slop", {150, 70}, {150, 81}},
    };
    for (const auto& c : cases) {
        finger.drag(c.from, c.to);
        advance(0.5);
        EXPECT_EQ(carousel.currentItemIndex(), 1) << c.name;
        EXPECT_EQ(carousel.scrollOffset(), 1.0) << c.name;
        EXPECT_TRUE(banner.selected.isEmpty()) << c.name;
    }
    // Within the slop it is a tap.
    finger.drag(QPoint(150, 70), QPoint(150, 79));
    EXPECT_EQ(banner.selected, QList<int>{1});
}

TEST_F(CarouselTest, ASwipeAcrossTheSeamWhenWrapping) {
    // From item 0 with wrapping on, a rightward drag crosses the seam to the last item, index 2.
    fill(3);
    carousel.setWrapEnabled(true);
    drag(100, 250);
    advance(0.5);
    EXPECT_EQ(carousel.currentItemIndex(), 2);
}

TEST_F(CarouselTest, ATapSelectsTheItemInView) {
    // Tapping the shown view reports its own index.
    fill(3);
    carousel.setCurrentItemIndex(1);
    support::tap(carousel.itemViewAtIndex(1));
    EXPECT_EQ(banner.selected, QList<int>{1});
}

TEST_F(CarouselTest, AutoscrollIsOffUnlessSet) {
    // Autoscroll starts at 0, and with it at 0, 30 s pass without a page change.
    fill(3);
    EXPECT_EQ(carousel.autoscroll(), 0);
    carousel.setAutoscroll(0);
    advance(30);
    EXPECT_EQ(carousel.currentItemIndex(), 0);
}

// Items are made while the owner has not laid the carousel out yet; every later size, hidden or
// shown, mid-scroll or not, is the size of each page.
TEST_F(CarouselTest, ItemViewsFollowEveryResize) {
    // The data is loaded before any resize or show, so the first views exist before the carousel
    // has a real size.
    kit::Carousel early;
    early.setDataSource(&banner);
    banner.count = 3;
    early.reloadData();
    ASSERT_FALSE(early.visibleItemViews().isEmpty());
    early.resize(375, 196);
    early.show();
    clock->flush();
    early.scrollToItemAtIndex(1, 0);
    // Item 1 was reached with no animation, so after each resize it must fill the bounds from the
    // origin.
    for (const QSize size : {QSize(320, 168), QSize(414, 217)}) {
        early.resize(size);
        for (QWidget* view : early.visibleItemViews())
            EXPECT_EQ(view->size(), size);
        QWidget* shown = early.itemViewAtIndex(1);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->geometry(), QRect(QPoint(0, 0), size));
    }
    // early is detached from banner before it is destroyed at the end of the test.
    early.setDataSource(nullptr);
}

} // namespace
