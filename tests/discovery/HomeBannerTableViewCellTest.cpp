/*
 * Tests the home banner row: a carousel of merchants with a page indicator and two labels for the
 * merchant in view, which opens that merchant's detail screen when tapped. The fixture puts the
 * row on a Holder screen inside a navigation controller and a window, and fills a shared list of
 * three merchants. The row is given that list by pointer, and the tests call bannersDidChange
 * after changing the list so the row picks up the change. advance moves the test clock so that
 * layout, scrolling and pushes complete.
 */
#include "discovery/home/HomeBannerTableViewCell.h"
#include "discovery/banners/AutoScroller.h"
#include "discovery/merchant/BussessDetailViewController.h"
#include "kit/drawing/View.h"
#include "kit/lists/PageControl.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/Window.h"
#include "support/Harness.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

namespace {

// Builds a banner model with only a name, a trade and an empty slidePic array, which is all the
// labels need.
std::shared_ptr<HomeBannerModel> merchant(const QString& name, const QString& trade) {
    return HomeBannerModel::modelWithDic(
        QJsonObject{{"name", name}, {"trade", trade}, {"slidePic", QJsonArray{}}});
}

// A screen holding one banner row, on a navigation stack, in a window.
class Holder : public kit::ViewController {
public:
    Holder() {
        row = HomeBannerTableViewCell::newCell();
        row->setParent(this);
        // 375 × 0.525 + 60 = 256.875, cut to 256 by the int conversion.
        row->setGeometry(0, 0, 375, int(375 * 0.525 + 60));
    }
    HomeBannerTableViewCell* row = nullptr;
};

class HomeBannerTableViewCellTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        window = std::make_unique<kit::Window>(QSize(375, 667));
        holder = new Holder;
        navigation = new kit::NavigationController(holder);
        window->setContent(navigation);
        window->show();
        clock->flush();
        row = holder->row;
        list->append(merchant("甲", "美食餐饮"));
        list->append(merchant("乙", "酒店住宿"));
        list->append(merchant("丙", "通讯数码"));
    }
    void TearDown() override {
        advance(2);
        window.reset();
        ClockTest::TearDown();
    }

    std::unique_ptr<kit::Window> window;
    Holder* holder = nullptr;
    kit::NavigationController* navigation = nullptr;
    HomeBannerTableViewCell* row = nullptr;
    std::shared_ptr<HomeBannerList> list = std::make_shared<HomeBannerList>();
};

// The row is expected to keep the list it was given, show three pages and label the first
// merchant. Scrolling the carousel to item 2 updates both labels and the indicator. A click at the
// carousel's centre then pushes a detail screen for 丙.
TEST_F(HomeBannerTableViewCellTest, TheRowShowsTheMerchantInViewAndOpensIt) {
    row->setArray(list);
    advance(0.1);
    EXPECT_EQ(row->array(), list); // the same list object, not a copy
    EXPECT_EQ(row->pageView->numberOfPages(), 3);
    EXPECT_EQ(row->detail_label->text(), "甲");
    EXPECT_EQ(row->mark_label->text(), "美食餐饮");
    EXPECT_TRUE(row->isYetRefersh());

    row->swipeView->scrollToItemAtIndex(2, 0);
    advance(0.1);
    EXPECT_EQ(row->detail_label->text(), "丙");
    EXPECT_EQ(row->pageView->currentPage(), 2);

    QTest::mouseClick(row->swipeView, Qt::LeftButton, {}, row->swipeView->rect().center());
    advance(1);
    auto* detail = qobject_cast<BussessDetailViewController*>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->model()->name, "丙");
}

// After the list is cut to one merchant, the carousel has one item at index 0. Neither a page
// indicator change nor nine seconds of automatic scrolling may move past that item. Emptying the
// list then leaves no items and clears the labels.
TEST_F(HomeBannerTableViewCellTest, AShrunkListIsNeverReadPastItsEnd) {
    row->setArray(list);
    row->swipeView->scrollToItemAtIndex(2, 0);
    advance(0.1);
    // The screen's list now holds one merchant (another city).
    list->erase(list->begin() + 1, list->end());
    row->bannersDidChange();
    advance(0.1);
    EXPECT_EQ(row->swipeView->numberOfItems(), 1);
    EXPECT_EQ(row->swipeView->currentItemIndex(), 0);
    EXPECT_EQ(row->pageView->numberOfPages(), 1);
    EXPECT_EQ(row->detail_label->text(), "甲");
    // Asks for page 2, which the one-item list no longer has; the index is expected to stay at 0.
    row->pageViewChanged(2);
    EXPECT_EQ(row->swipeView->currentItemIndex(), 0);
    advance(9);
    EXPECT_EQ(row->swipeView->currentItemIndex(), 0);
    EXPECT_EQ(row->detail_label->text(), "甲");

    // And emptied: labels clear, nothing is stepped through.
    list->clear();
    row->bannersDidChange();
    advance(9);
    EXPECT_EQ(row->swipeView->numberOfItems(), 0);
    EXPECT_TRUE(row->detail_label->text().isEmpty());
}

// isYetRefersh is asserted first so that the second setArray runs on a row that is already filled.
TEST_F(HomeBannerTableViewCellTest, ASecondHandOverAfterFillingDoesNotReload) {
    row->setArray(list);
    advance(0.1);
    ASSERT_TRUE(row->isYetRefersh());
    auto other = std::make_shared<HomeBannerList>();
    other->append(merchant("丁", ""));
    row->setArray(other);
    advance(0.1);
    // The labels follow the new first merchant; the carousel keeps what it laid
    // out.
    EXPECT_EQ(row->detail_label->text(), "丁");
    EXPECT_EQ(row->array(), other);
}

// The home list hands the merchants over before the row has its width: the pictures made then
// must still fill the carousel once the row is laid out, and follow every later width.
TEST_F(HomeBannerTableViewCellTest, PicturesFillTheCarouselWhenTheRowGetsItsSizeLater) {
    // The row is built, filled and shown before it has any geometry. Each width must then give a
    // carousel of that width whose visible items, and the kImageTag picture in each, cover it
    // exactly. Heights follow width × 0.525 + 60, so 320 gives 228.
    std::unique_ptr<HomeBannerTableViewCell> early(HomeBannerTableViewCell::newCell());
    early->setArray(list);
    advance(0.1);
    early->show();
    for (const int width : {375, 320, 414}) {
        SCOPED_TRACE(width);
        early->setGeometry(0, 0, width, int(width * 0.525 + 60));
        advance(0.1);
        const QSize carousel = early->swipeView->size();
        EXPECT_EQ(carousel.width(), width);
        const QList<QWidget*> items = early->swipeView->visibleItemViews();
        ASSERT_FALSE(items.isEmpty());
        for (QWidget* item : items) {
            EXPECT_EQ(item->size(), carousel);
            QWidget* picture = kit::viewWithTag(item, HomeBannerTableViewCell::kImageTag);
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->geometry(), QRect(QPoint(0, 0), carousel));
        }
    }
}

} // namespace
