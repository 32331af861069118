/*
 * Drives a CollectionView laid out by a CollectionViewFlowLayout against one test object that is
 * both data source and delegate, and checks item frames, content size, cell reuse, selection and
 * weak ownership. The fixture keeps a raw pointer to the layout before handing it to the view, so
 * tests can set sizes, spacing and insets and then read frames straight from the layout. Each test
 * changes the shared Items first and then calls reloadData, after which the frames reflect the new
 * counts and sizes.
 */
#include "kit/lists/CollectionView.h"
#include "kit/lists/CollectionViewFlowLayout.h"
#include "support/Harness.h"

#include <QTest>

using kit::CollectionView;
using kit::CollectionViewCell;
using kit::CollectionViewFlowLayout;
using kit::IndexPath;

namespace {

// Answers the view from plain fields: counts has one entry per section, size gives per-item sizes
// when set, selected records each selection in order, and made counts how many cells the fixture's
// factory built.
class Items : public kit::CollectionViewDataSource, public kit::CollectionViewDelegate {
public:
    QList<int> counts{5};
    std::function<QSizeF(IndexPath)> size;
    QList<IndexPath> selected;
    int made = 0;

    int numberOfSections(CollectionView*) override { return int(counts.size()); }
    int numberOfItemsInSection(CollectionView*, int section) override { return counts.at(section); }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view,
                                               const IndexPath& path) override {
        return view->dequeueReusableCellWithReuseIdentifier("Card", path);
    }
    QSizeF sizeForItemAtIndexPath(CollectionView*, kit::CollectionViewLayout*,
                                  const IndexPath& path) override {
        // With no size function the answer is an empty QSizeF; tests that leave it unset still get
        // frames of layout->itemSize, as their expected frames show.
        return size ? size(path) : QSizeF();
    }
    void didSelectItemAtIndexPath(CollectionView*, const IndexPath& path) override {
        selected << path;
    }
};

class CollectionViewTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        // The raw pointer is taken before the unique_ptr moves into the view, which owns the
        // layout from then on.
        auto owned = std::make_unique<CollectionViewFlowLayout>();
        layout = owned.get();
        view = std::make_unique<CollectionView>(std::move(owned));
        view->resize(375, 600);
        view->setDataSource(&items);
        view->setDelegate(&items);
        // Only newly built cells pass through this factory, so items.made counts creations, not
        // reuses.
        view->registerCellFactory("Card", [this] {
            ++items.made;
            return new CollectionViewCell;
        });
        view->show();
    }
    void TearDown() override {
        // The view is destroyed before the harness's own teardown runs, not afterwards with the
        // other members.
        view.reset();
        ClockTest::TearDown();
    }
    QRectF frame(IndexPath path) const { return layout->frameForItemAtIndexPath(path); }

    Items items;
    CollectionViewFlowLayout* layout = nullptr;
    std::unique_ptr<CollectionView> view;
};

TEST_F(CollectionViewTest, TwoColumnCardsOfTheWalletGrid) {
    // (W - 2) / 2 wide, 1.2 times as high, no spacing: full lines spread the two spare points.
    items.size = [this](IndexPath) {
        // The viewport is 375 wide, so w is (375 - 2) / 2 = 186.5 and the height 186.5 * 1.2 =
        // 223.8; two cards use 373 points and the 2 left over become the gap that puts the second
        // card at 188.5.
        const qreal w = (view->viewportSize().width() - 2) / 2;
        return QSizeF(w, w * 1.2);
    };
    layout->minimumLineSpacing = 0;
    layout->minimumInteritemSpacing = 0;
    view->reloadData();
    EXPECT_EQ(frame({0, 0}), QRectF(0, 0, 186.5, 223.8));
    EXPECT_EQ(frame({0, 1}), QRectF(188.5, 0, 186.5, 223.8));
    EXPECT_EQ(frame({0, 2}).topLeft(), QPointF(0, 223.8));
    EXPECT_EQ(frame({0, 4}).topLeft(), QPointF(0, 2 * 223.8));
    // Five cards make two full lines and one short one: three lines of 223.8.
    EXPECT_DOUBLE_EQ(view->contentSize().height(), 3 * 223.8);
    EXPECT_EQ(view->visibleCells().size(), 5);
    // An even count ends on two cards standing as those above: apart, the right one at the edge.
    for (int count : {2, 4, 6}) {
        items.counts = {count};
        view->reloadData();
        // For 2, 4 and 6 the last card is the right one of line count / 2; 6 gives y = 2 * 223.8.
        EXPECT_EQ(frame({0, count - 1}), QRectF(188.5, (count / 2 - 1) * 223.8, 186.5, 223.8))
            << count;
    }
}

TEST_F(CollectionViewTest, AShortLastLineStandsUnderTheColumnsAbove) {
    layout->itemSize = QSizeF(100, 50);
    layout->minimumLineSpacing = 0;
    layout->minimumInteritemSpacing = 0;
    items.counts = {5};
    view->reloadData();
    // Three to a line, 75 spare points spread in two gaps of 37.5.
    EXPECT_EQ(frame({0, 2}).topLeft(), QPointF(275, 0));
    EXPECT_EQ(frame({0, 3}).topLeft(), QPointF(0, 50));
    // The short line does not spread its 175 spare points: its second item sits at 137.5, under
    // the second column.
    EXPECT_EQ(frame({0, 4}).topLeft(), QPointF(137.5, 50));
}

TEST_F(CollectionViewTest, InsetsSpacingHeadersAndSections) {
    items.counts = {3, 2};
    layout->itemSize = QSizeF(100, 50);
    layout->minimumLineSpacing = 5;
    layout->minimumInteritemSpacing = 10;
    layout->sectionInset = QMarginsF(15, 20, 15, 30);
    layout->headerReferenceSize = QSizeF(0, 40);
    view->reloadData();
    // 345 points of line take three 100-point items and no fourth: the line is full.
    EXPECT_EQ(frame({0, 0}), QRectF(15, 60, 100, 50));
    EXPECT_EQ(frame({0, 1}), QRectF(137.5, 60, 100, 50));
    EXPECT_EQ(frame({0, 2}), QRectF(260, 60, 100, 50));
    // One section is header 40 + top inset 20 + one line of 50 + bottom inset 30 = 140; with a
    // single line the 5-point line spacing adds nothing.
    const qreal second = 40 + 20 + 50 + 30;
    EXPECT_EQ(frame({1, 0}), QRectF(15, second + 60, 100, 50));
    EXPECT_EQ(view->contentSize().height(), 2 * second);
    // Section 1 has only two items, so index 2 has no frame.
    EXPECT_FALSE(frame({1, 2}).isValid());
}

TEST_F(CollectionViewTest, HorizontalFlowFillsColumns) {
    layout->scrollDirection = CollectionViewFlowLayout::ScrollDirection::Horizontal;
    layout->itemSize = QSizeF(100, 250);
    layout->minimumLineSpacing = 10;
    items.counts = {5};
    view->resize(375, 520);
    view->reloadData();
    // Two 250-point items in a 520-point column leave 20 spare points between them, so the second
    // starts at 270; columns are 100 wide and 10 apart, so five items take three columns, 3 * 100
    // + 2 * 10 = 320.
    EXPECT_EQ(frame({0, 0}).topLeft(), QPointF(0, 0));
    EXPECT_EQ(frame({0, 1}).topLeft(), QPointF(0, 270));
    EXPECT_EQ(frame({0, 2}).topLeft(), QPointF(110, 0));
    EXPECT_EQ(view->contentSize(), QSizeF(320, 520));
}

TEST_F(CollectionViewTest, ThousandsOfItemsMakeOnlyTheVisibleCells) {
    items.counts = {5000};
    layout->itemSize = QSizeF(100, 100);
    view->reloadData();
    const int first = items.made;
    // A 375 by 600 viewport shows three 100-point items per line and six lines, so the first load
    // builds at most 18 cells.
    EXPECT_LE(first, 3 * 6);
    // Steps of 77 points leave lines partly shown, so a seventh line can appear; the count holding
    // at 3 * 7 after 7700 points of scrolling means cells are reused.
    for (int step = 1; step <= 100; ++step)
        view->setContentOffset({0, step * 77.0});
    EXPECT_LE(view->cellWidgetCount(), 3 * 7);
    view->scrollToItemAtIndexPath({0, 4000});
    EXPECT_TRUE(view->cellForItemAtIndexPath({0, 4000}));
    // Item 0 has scrolled far out of view, so it has no cell.
    EXPECT_FALSE(view->cellForItemAtIndexPath({0, 0}));
}

TEST_F(CollectionViewTest, TapSelectsAndReloadWithFewerItems) {
    items.counts = {6};
    layout->itemSize = QSizeF(100, 100);
    view->reloadData();
    CollectionViewCell* cell = view->cellForItemAtIndexPath({0, 4});
    ASSERT_TRUE(cell);
    support::tap(cell);
    ASSERT_EQ(items.selected.size(), 1);
    EXPECT_EQ(items.selected.first(), (IndexPath{0, 4}));
    EXPECT_TRUE(cell->isSelected());

    items.counts = {2};
    view->reloadData();
    EXPECT_EQ(view->visibleCells().size(), 2);
    support::tap(view->viewport()); // empty space: nothing
    EXPECT_EQ(items.selected.size(), 1);
}

} // namespace

namespace {

// A collection view holds its data source and delegate weakly: once they are gone it asks nothing
// of them, and no owner has to unset itself first.
TEST(CollectionViewOwnersTest, AGridOutlivingItsDataSourceAndDelegateAsksNothingOfThem) {
    // This test has no fixture and its own ManualClock; the Items are owned here so they can be
    // destroyed while the view still lives.
    kit::ManualClock clock;
    auto owned = std::make_unique<CollectionViewFlowLayout>();
    owned->itemSize = QSizeF(100, 100);
    CollectionView view(std::move(owned));
    view.registerCellFactory("Card", [] { return new CollectionViewCell; });
    view.resize(375, 600);
    auto items = std::make_unique<Items>();
    items->counts = {40};
    view.setDataSource(items.get());
    view.setDelegate(items.get());
    view.show();
    view.reloadData();
    ASSERT_FALSE(view.visibleCells().isEmpty());

    items.reset();
    EXPECT_EQ(view.dataSource(), nullptr);
    EXPECT_EQ(view.delegate(), nullptr);
    // Scrolling, clicking, reloading and flushing the clock all run with neither data source nor
    // delegate.
    view.setContentOffset({0, 300});
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    view.reloadData();
    clock.flush();
    // With no data source the view reports no sections.
    EXPECT_EQ(view.numberOfSections(), 0);
}

} // namespace
