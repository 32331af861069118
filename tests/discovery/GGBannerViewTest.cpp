/*
 * Drives the looping picture banner through its collection view, page control and timer on a test
 * clock. The tests check that the banner appends a copy of the first picture, maps the scroll
 * offset to a page, wraps at both ends and pauses its timer during a drag. The fixture puts a 375
 * by 150 banner in a window and sets a Recorder as its delegate. advance moves the shared clock,
 * so timer steps and scroll animations run without real waiting.
 */
#include "discovery/banners/GGBannerView.h"

#include "kit/core/Clock.h"
#include "kit/lists/CollectionViewFlowLayout.h"
#include "kit/lists/PageControl.h"
#include "kit/screens/Window.h"
#include "support/Harness.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Delegate that only records: each URL the banner asks to load into a picture label, and each
// index it reports for a tap.
class Recorder : public GGBannerViewDelegate {
public:
    QStringList loaded;
    QList<int> selected;
    void imageView(QLabel* imageView, const QString& url) override {
        EXPECT_NE(imageView, nullptr);
        loaded.append(url);
    }
    void bannerView(GGBannerView*, int index) override { selected.append(index); }
};

class GGBannerViewTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        // The banner is created as a child of the window, so resetting the window in TearDown also
        // destroys the banner; the raw pointer is not used after that.
        window = std::make_unique<kit::Window>(QSize(375, 667));
        banner = new GGBannerView(window.get());
        banner->setGeometry(0, 0, 375, 150);
        banner->delegate = &recorder;
        window->show();
    }
    void TearDown() override {
        window.reset();
        ClockTest::TearDown();
    }
    void showItem(int item) {
        // One item spans one banner width, so item 2 is offset 750.
        banner->bannerCollectionView()->setContentOffset(QPointF(item * 375.0, 0));
    }
    int page() const { return banner->pageController()->currentPage(); }

    Recorder recorder;
    std::unique_ptr<kit::Window> window;
    GGBannerView* banner = nullptr;
};

const QStringList kThree = {QStringLiteral("a.png"), QStringLiteral("b.png"),
                            QStringLiteral("c.png")};

} // namespace

// Three pictures give four items, the fourth repeating the first, while the page control shows
// three pages; contentLength is 4 × 375 = 1500. Scrolling through items 1 to 3 loads each picture,
// with a.png again for the repeated item.
TEST_F(GGBannerViewTest, TheLastItemRepeatsTheFirstPicture) {
    banner->configBanner(kThree);
    EXPECT_EQ(banner->bannerCollectionView()->numberOfItemsInSection(0), 4);
    EXPECT_EQ(banner->pageController()->numberOfPages(), 3);
    EXPECT_EQ(banner->contentLength(), 4 * 375.0);
    for (int item = 1; item < 4; ++item)
        banner->bannerCollectionView()->scrollToItemAtIndexPath({0, item});
    EXPECT_EQ(recorder.loaded, (QStringList{"a.png", "b.png", "c.png", "a.png"}));
}

// From item 2 (offset 750) with an interval of 3, nothing moves at 2.9 seconds. The step fires at
// 3, the offset is past 750 shortly after, and by 3.75 seconds the banner sits at offset 0 and
// page 0. A further 3.5 seconds brings one ordinary step to 375.
TEST_F(GGBannerViewTest, ATimerStepFromTheLastPictureWrapsToTheFirstWithoutAnimation) {
    banner->configBanner(kThree);
    showItem(2);
    EXPECT_EQ(page(), 2);
    banner->setInterval(3);
    advance(2.9);
    EXPECT_EQ(banner->offsetLength(), 750);
    // The step aims one point past the repeated picture; arriving there, the banner jumps home.
    advance(0.1);
    advance(0.15);
    EXPECT_GT(banner->offsetLength(), 750);
    advance(0.5);
    EXPECT_EQ(banner->offsetLength(), 0);
    EXPECT_EQ(page(), 0);
    // And the timer goes on stepping from there.
    advance(3.5);
    EXPECT_EQ(banner->offsetLength(), 375);
    EXPECT_EQ(page(), 1);
}

// One interval of 4 moves the offset from 0 by one width, to 375, and the page to 1.
TEST_F(GGBannerViewTest, AnOrdinaryStepMovesOneUnit) {
    banner->configBanner(kThree);
    banner->setInterval(4);
    advance(5);
    EXPECT_EQ(banner->offsetLength(), 375);
    EXPECT_EQ(page(), 1);
}

// An offset before the start, here −20, makes the banner jump to the repeated first picture at 3 ×
// 375 = 1125, which still shows page 0.
TEST_F(GGBannerViewTest, MovingBackPastTheStartJumpsToTheRepeatedPicture) {
    banner->configBanner(kThree);
    showItem(0);
    banner->bannerCollectionView()->setContentOffset(QPointF(-20, 0));
    EXPECT_EQ(banner->offsetLength(), 3 * 375.0);
    EXPECT_EQ(page(), 0);
}

// The repeated first picture at the end counts as the first page, never a page past the last.
TEST_F(GGBannerViewTest, ThePageIsTheWholePartOfTheOffsetInUnits) {
    banner->configBanner(kThree);
    // The page is the offset divided by 375, rounded down: 374 gives 0, 800 gives 2, 1124 gives 2,
    // and 1125, the repeated picture, wraps to 0. showItem(0) puts each case back at the start
    // first.
    const QList<QPair<double, int>> cases = {{0, 0},   {374, 0},  {375, 1},
                                             {800, 2}, {1124, 2}, {1125, 0}};
    for (const auto& [offset, expected] : cases) {
        showItem(0);
        banner->bannerCollectionView()->setContentOffset(QPointF(offset, 0));
        EXPECT_EQ(page(), expected) << offset;
    }
}

// The start of a drag stops the timer, so five seconds pass with the offset still at 0. The end of
// the drag reads the page from where the view was left and restarts the timer, whose next step
// goes from 375 to 750.
TEST_F(GGBannerViewTest, DraggingStopsTheTimerAndItsEndRestartsIt) {
    banner->configBanner(kThree);
    banner->setInterval(2);
    ASSERT_TRUE(banner->timer()->isActive());
    banner->scrollViewWillBeginDragging(banner->bannerCollectionView());
    EXPECT_FALSE(banner->timer()->isActive());
    advance(5);
    EXPECT_EQ(banner->offsetLength(), 0);
    showItem(1);
    banner->scrollViewDidEndDragging(banner->bannerCollectionView(), false);
    EXPECT_EQ(page(), 1);
    EXPECT_TRUE(banner->timer()->isActive());
    advance(2.5);
    EXPECT_EQ(banner->offsetLength(), 750);
}

// An interval of 0 stops a running timer, and the end of a drag does not start it again.
TEST_F(GGBannerViewTest, WithoutAnIntervalTheBannerNeverPagesByItself) {
    banner->configBanner(kThree);
    banner->setInterval(2);
    banner->setInterval(0);
    EXPECT_FALSE(banner->timer()->isActive());
    advance(10);
    EXPECT_EQ(banner->offsetLength(), 0);
    banner->scrollViewWillBeginDragging(banner->bannerCollectionView());
    banner->scrollViewDidEndDragging(banner->bannerCollectionView(), false);
    EXPECT_FALSE(banner->timer()->isActive());
}

// The tap reports the page of the current offset, here 2; only the last report is checked.
TEST_F(GGBannerViewTest, ATapReportsTheCurrentPage) {
    banner->configBanner(kThree);
    showItem(2);
    banner->didSelectItemAtIndexPath(banner->bannerCollectionView(), {0, 2});
    ASSERT_FALSE(recorder.selected.isEmpty());
    EXPECT_EQ(recorder.selected.last(), 2);
}

// No pictures means no items: timer steps leave the offset at 0 and nothing is loaded. With
// pictures but a zero size, neither timer steps nor a scroll callback move the offset or the page.
TEST_F(GGBannerViewTest, WithoutPicturesOrSizeThereIsNothingToPage) {
    banner->configBanner({});
    EXPECT_EQ(banner->bannerCollectionView()->numberOfItemsInSection(0), 0);
    banner->setInterval(1);
    advance(3);
    EXPECT_EQ(banner->offsetLength(), 0);
    EXPECT_EQ(page(), 0);
    EXPECT_TRUE(recorder.loaded.isEmpty());

    banner->configBanner(kThree);
    banner->resize(0, 0);
    advance(3);
    EXPECT_EQ(banner->offsetLength(), 0);
    banner->scrollViewDidScroll(banner->bannerCollectionView());
    EXPECT_EQ(page(), 0);
}

// Direction 0 makes the layout vertical, so the unit is the banner's height, 150, and the content
// is 4 × 150 = 600. One step then moves the offset down to y = 150.
TEST_F(GGBannerViewTest, AVerticalBannerStepsByItsHeight) {
    banner->configBanner(kThree);
    banner->setScrollDirection(0);
    EXPECT_EQ(banner->flowLayout()->scrollDirection,
              kit::CollectionViewFlowLayout::ScrollDirection::Vertical);
    EXPECT_EQ(banner->unitLength(), 150);
    EXPECT_EQ(banner->contentLength(), 600);
    banner->setInterval(1);
    advance(1.5);
    EXPECT_EQ(banner->bannerCollectionView()->contentOffset(), QPointF(0, 150));
    EXPECT_EQ(page(), 1);
}

// Turning scrolling off is expected to reach the collection view and to read back from the banner.
TEST_F(GGBannerViewTest, ScrollingCanBeSwitchedOff) {
    banner->setScrollEnabled(false);
    EXPECT_FALSE(banner->bannerCollectionView()->isScrollEnabled());
    EXPECT_FALSE(banner->scrollEnabled());
}
