/*
 * Checks the photo wall screen: a controller that shows ten bundled sample records in a waterfall
 * grid under a navigation bar, its rounded card cell, the Watch record read from JSON, and
 * scrolling the wall by dragging. The fixture puts the controller in a 375 by 667 window and
 * forces its view to load, so the grid and the sample data exist before each test. Item sizes are
 * asked at 180 wide, while the layout places them in 181-wide columns and scales their heights by
 * the same ratio.
 */
#include "discovery/photos/PhotoWallCell.h"
#include "discovery/photos/PhotoWallWatch.h"
#include "discovery/photos/ShowBussessImageViewController.h"
#include "discovery/photos/WaterfallLayout.h"

#include "kit/screens/Window.h"
#include "support/Finger.h"
#include "support/Harness.h"
#include "support/Pixels.h"
#include "ui/BaseNavigationBar.h"

#include <QJsonDocument>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PhotoWallTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        window = std::make_unique<kit::Window>(QSize(375, 667));
        screen = new ShowBussessImageViewController;
        window->setContent(screen);
        window->show();
        // Without this call, collectView and dataSouceArray would not yet be built.
        screen->loadViewIfNeeded();
    }
    void TearDown() override {
        window.reset();
        ClockTest::TearDown();
    }
    std::unique_ptr<kit::Window> window;
    ShowBussessImageViewController* screen = nullptr;
};

} // namespace

TEST_F(PhotoWallTest, TenSamplePicturesOfThreeHeightsUnderTheBar) {
    EXPECT_EQ(screen->naviBar()->title(), QStringLiteral("商家图片"));
    // The grid starts under the 64-high bar and fills the rest of the 667 height (603).
    EXPECT_EQ(screen->collectView()->geometry(), QRect(0, 64, 375, 603));
    QStringList heights;
    for (const Watch& watch : screen->dataSouceArray()) {
        heights.append(watch.height);
        EXPECT_EQ(watch.img_small, QStringLiteral("qrc:/images/photo_wall_sample.png"));
    }
    // The order of heights fixes where the waterfall places each card in the next test.
    EXPECT_EQ(heights.join(','), QStringLiteral("60,200,300,60,60,200,200,300,300,300"));
    EXPECT_EQ(screen->collectView()->numberOfItemsInSection(0), 10);
}

TEST_F(PhotoWallTest, ItemsAreAskedHalfTheScreenLessMarginsAndPlacedInTheShorterColumn) {
    kit::CollectionView* view = screen->collectView();
    EXPECT_EQ(view->sizeForItemAtIndexPath(view->collectionViewLayout(), {0, 0}), QSizeF(180, 60));
    EXPECT_EQ(view->sizeForItemAtIndexPath(view->collectionViewLayout(), {0, 2}), QSizeF(180, 300));
    auto* layout = static_cast<WaterfallLayout*>(view->collectionViewLayout());
    // Placed heights are the asked heights times 181/180, so the first card's 60 becomes about
    // 60.33.
    EXPECT_EQ(layout->columnWidth(), 181);
    const double scale = 181.0 / 180.0;
    // 60 left, 200 right, 300 under the 60 on the left, the next 60 under the 200 on the right.
    const QRectF first = layout->frameForItemAtIndexPath({0, 0});
    EXPECT_EQ(first.topLeft(), QPointF(5, 5));
    EXPECT_DOUBLE_EQ(first.height(), 60 * scale);
    // The second column starts at 5 + 181 + 3 = 189, so columns are 3 apart after a 5 margin.
    EXPECT_EQ(layout->frameForItemAtIndexPath({0, 1}).topLeft(), QPointF(189, 5));
    const QRectF third = layout->frameForItemAtIndexPath({0, 2});
    EXPECT_EQ(third.left(), 5);
    // The third card goes left because that column ends at about 65.3, while the right one ends at
    // about 206.1.
    EXPECT_DOUBLE_EQ(third.top(), 5 + 60 * scale + 3);
    const QRectF fourth = layout->frameForItemAtIndexPath({0, 3});
    EXPECT_EQ(fourth.left(), 189);
    // After the third card the left column ends near 370, so the fourth card goes under the 200
    // card on the right, 3 below it.
    EXPECT_DOUBLE_EQ(fourth.top(), 5 + 200 * scale + 3);
}

TEST_F(PhotoWallTest, TheCardsShowTheBundledPicture) {
    const auto cells = screen->collectView()->visibleCells();
    ASSERT_FALSE(cells.isEmpty());
    for (kit::CollectionViewCell* cell : cells) {
        auto* card = qobject_cast<PhotoWallCell*>(cell);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->reuseIdentifier(), QStringLiteral("WaterfallCell"));
        EXPECT_FALSE(card->imageView()->pixmap().isNull());
        // Each picture is no wider than its image view, so it is scaled down to fit and never
        // overflows.
        EXPECT_LE(card->imageView()->pixmap().deviceIndependentSize().width(),
                  card->imageView()->width());
    }
}

TEST(PhotoWallCellTest, TheCardIsRoundedAndTheRecordFillsIt) {
    PhotoWallCell cell;
    cell.resize(180, 200);
    cell.show();
    // Before any record is set, the image view has no size, and the rounded mask already cuts the
    // corner (0,0) while keeping the centre.
    EXPECT_TRUE(cell.imageView()->size().isEmpty());
    EXPECT_FALSE(cell.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(cell.mask().contains(QPoint(90, 100)));
    Watch watch;
    watch.img_small = ShowBussessImageViewController::kSamplePicture;
    cell.setWatch(watch);
    // Setting a record stretches the image view over the whole 180 by 200 card and scales the
    // picture to width 180.
    EXPECT_EQ(cell.imageView()->geometry(), QRect(0, 0, 180, 200));
    EXPECT_EQ(cell.imageView()->pixmap().deviceIndependentSize().width(), 180);

    watch.img_small = QStringLiteral("qrc:/images/no_such_picture.png");
    cell.setWatch(watch);
    // A picture address that does not exist still yields a non-null pixmap, the placeholder.
    EXPECT_FALSE(cell.imageView()->pixmap().isNull());
    // Where the smaller placeholder leaves the card, its red background shows.
    EXPECT_GT(support::countColor(support::grabShown(cell.imageView()), Qt::red, 2), 0);
}

TEST(PhotoWallCellTest, TheDisplayLabelTakesANewTextAndStaysOffTheCard) {
    PhotoWallCell cell;
    cell.resize(100, 100);
    cell.setDisplayString(QStringLiteral("12"));
    EXPECT_EQ(cell.displayString(), QStringLiteral("12"));
    EXPECT_EQ(cell.displayLabel()->text(), QStringLiteral("12"));
    // The label is built with no parent, so it is not drawn on the card.
    EXPECT_EQ(cell.displayLabel()->parent(), nullptr);
    EXPECT_EQ(cell.displayLabel()->alignment(), Qt::AlignCenter);
}

TEST(PhotoWallWatchTest, FieldsComeFromTheirKeysAsText) {
    // Numbers such as record_id 7 are turned into the text "7", "zan" fills like_cout, and null or
    // absent keys such as content and the comment count give empty strings.
    const auto dic = QJsonDocument::fromJson(R"({"author":"王","record_id":7,"upload_time":"2015",
        "zan":3,"height":200,"width":"180","content":null,"img_small":"x.png","h":5})")
                         .object();
    const Watch watch = Watch::watchWithDic(dic);
    EXPECT_EQ(watch.author, QStringLiteral("王"));
    EXPECT_EQ(watch.record_id, QStringLiteral("7"));
    EXPECT_EQ(watch.like_cout, QStringLiteral("3"));
    EXPECT_EQ(watch.height, QStringLiteral("200"));
    EXPECT_EQ(watch.width, QStringLiteral("180"));
    EXPECT_EQ(watch.content, QString());
    EXPECT_EQ(watch.comment_count, QString());
    EXPECT_EQ(watch.img_small, QString());
    EXPECT_EQ(watch.h, 0);
}

TEST_F(PhotoWallTest, ADragStartingOnACardMovesTheWall) {
    kit::CollectionView* wall = screen->collectView();
    const QList<kit::CollectionViewCell*> cards = wall->visibleCells();
    ASSERT_FALSE(cards.isEmpty());
    const QPoint from = support::centreInWindow(cards.first());
    // The drag begins on a card, so this checks that cards pass a 150-pixel upward drag on to the
    // wall's scrolling.
    support::Finger(window.get()).drag(from, from + QPoint(0, -150));
    advance(1);
    EXPECT_GT(wall->contentOffset().y(), 100);
}
