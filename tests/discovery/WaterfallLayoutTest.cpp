/*
 * Tests WaterfallLayout through a real kit::CollectionView. `Items` serves as both data source and
 * delegate, giving the item count and each item's wanted size. `Grid` builds a layout with 5-point
 * insets and 3-point spacing and hands it to the view, keeping only a raw pointer. It then
 * registers a plain cell factory and reloads. The tests check shortest-column placement with
 * height scaled to column width, that a rectangle query returns exactly the items crossing it, and
 * inputs with nothing to place.
 */
#include "discovery/photos/WaterfallLayout.h"

#include "kit/lists/CollectionView.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class Items : public kit::CollectionViewDataSource, public kit::CollectionViewDelegate {
public:
    std::vector<QSizeF> sizes;
    int numberOfItemsInSection(kit::CollectionView*, int) override { return int(sizes.size()); }
    kit::CollectionViewCell* cellForItemAtIndexPath(kit::CollectionView* view,
                                                    const kit::IndexPath& path) override {
        return view->dequeueReusableCellWithReuseIdentifier(QStringLiteral("cell"), path);
    }
    QSizeF sizeForItemAtIndexPath(kit::CollectionView*, kit::CollectionViewLayout*,
                                  const kit::IndexPath& path) override {
        // Sizes are looked up by row; at() throws for a row past the end instead of reading beyond
        // the vector.
        return sizes.at(size_t(path.row));
    }
};

struct Grid {
    explicit Grid(qreal width, std::vector<QSizeF> sizes, int columns = 2) {
        items.sizes = std::move(sizes);
        auto owned = std::make_unique<WaterfallLayout>();
        owned->columnCount = columns;
        owned->sectionInset = QMarginsF(5, 5, 5, 5);
        owned->columnSpacing = 3;
        owned->minimumInteritemSpacing = 3;
        // The raw pointer is taken before the move, since the view then owns the layout; it stays
        // valid only while `view` lives.
        layout = owned.get();
        view = std::make_unique<kit::CollectionView>(std::move(owned));
        view->registerCellFactory(QStringLiteral("cell"), [] {
            return new kit::CollectionViewCell(QStringLiteral("cell"));
        });
        view->setDataSource(&items);
        view->setDelegate(&items);
        view->resize(int(width), 600);
        view->reloadData();
    }
    QRectF frame(int item) const { return layout->frameForItemAtIndexPath({0, item}); }

    Items items;
    WaterfallLayout* layout = nullptr;
    // Declared last, the view is destroyed first, so the `items` it uses as source and delegate
    // outlive it.
    std::unique_ptr<kit::CollectionView> view;
};

} // namespace

TEST(WaterfallLayoutTest, ItemsGoToTheShortestColumnScaledToItsWidth) {
    // 375 wide: columns of (375 - 10 - 3) / 2 = 181; asked sizes 180 wide.
    Grid grid(375, {{180, 180}, {180, 90}, {180, 90}, {180, 360}});
    EXPECT_EQ(grid.layout->columnWidth(), 181);
    // Heights scale by 181/180: 180 becomes 181, 90 becomes 90.5; the right column starts at 5 +
    // 181 + 3 = 189.
    EXPECT_EQ(grid.frame(0), QRectF(5, 5, 181, 181));
    EXPECT_EQ(grid.frame(1), QRectF(189, 5, 181, 90.5));
    // The right column is shorter after item 1 (ends at 95.5 against 186), so item 2 goes under it
    // at 5 + 90.5 + 3 = 98.5.
    EXPECT_EQ(grid.frame(2), QRectF(189, 98.5, 181, 90.5));
    // Both columns end at 186 + 3: the leftmost takes the next item.
    EXPECT_EQ(grid.frame(3), QRectF(5, 189, 181, 362));
    // Content height is the tallest column, 189 + 362, plus the 5-point bottom inset.
    EXPECT_EQ(grid.layout->collectionViewContentSize(), QSizeF(375, 189 + 362 + 5));
}

TEST(WaterfallLayoutTest, TheRectangleAsksOnlyForTheItemsInIt) {
    std::vector<QSizeF> sizes;
    for (int i = 0; i < 1000; ++i)
        sizes.push_back({100, qreal(50 + (i * 37) % 200)});
    Grid grid(375, sizes);
    // A band far down the content; the expected count comes from asking every item's frame.
    const QRectF band(0, 20000, 375, 667);
    const auto found = grid.layout->layoutAttributesForElementsInRect(band);
    int expected = 0;
    for (int i = 0; i < 1000; ++i)
        if (grid.frame(i).intersects(band))
            ++expected;
    EXPECT_GT(expected, 0);
    EXPECT_EQ(found.size(), expected);
    for (const auto& attributes : found)
        EXPECT_TRUE(attributes.frame.intersects(band));
    // For 1000 items the 600-point view holds no more than 20 cell widgets.
    EXPECT_LE(grid.view->cellWidgetCount(), 20);
}

TEST(WaterfallLayoutTest, NothingToPlaceLaysOutNothing) {
    // Two ways to have nothing: no items with two columns, or one item with zero columns.
    for (int columns : {2, 0}) {
        Grid grid(375, columns ? std::vector<QSizeF>{} : std::vector<QSizeF>{{10, 10}}, columns);
        EXPECT_TRUE(
            grid.layout->layoutAttributesForElementsInRect(QRectF(0, 0, 375, 667)).isEmpty());
        EXPECT_EQ(grid.layout->frameForItemAtIndexPath({0, 0}), QRectF());
        // An index path outside the data gives an empty rectangle.
        EXPECT_EQ(grid.layout->frameForItemAtIndexPath({3, -1}), QRectF());
        EXPECT_EQ(grid.view->cellWidgetCount(), 0);
    }
    // A size without width has nothing to scale by.
    Grid zero(375, {{0, 50}, {180, 90}});
    EXPECT_EQ(zero.frame(0).height(), 0);
    // Item 0 leaves the left column ending at 5 + 0 + 3 = 8, below the right's 5, so item 1 goes
    // right at x = 189.
    EXPECT_EQ(zero.frame(1).left(), 189);
}
