/*
 * Tests ZBWaterView, a scrolling grid of variable-height cells in columns, inside a 320×480 window
 * under a controlled clock. `Source` is both data source and delegate. It returns the layout info
 * and heights, and dequeues or builds ZBFlowView cells by identifier, counting new ones in `made`.
 * It also counts load-more requests, with an optional hook, and records tapped indexes. The
 * fixture's `load` sets the data and calls reloadData, `scrollTo` moves the offset in steps and
 * then repeats scrollViewDidScroll, and `expectBandDrawn` checks that each cell overlapping the
 * visible band has a view.
 */
#include "discovery/photos/ZBWaterView.h"

#include "kit/screens/Window.h"
#include "support/Finger.h"
#include "support/Harness.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class Source : public ZBWaterViewDatasource, public ZBWaterViewDelegate {
public:
    CustomWaterInfo info;
    std::vector<double> heights;
    QString identifier = QStringLiteral("cell");
    // Counts views built because no queued view of the identifier was available, so it measures
    // how much recycling fell short.
    int made = 0;
    int loadMoreCalls = 0;
    std::vector<qint64> selected;
    std::function<void(ZBWaterView*)> onLoadMore;

    CustomWaterInfo infoOfWaterView(ZBWaterView*) override { return info; }
    qint64 numberOfFlowViewInWaterView(ZBWaterView*) override { return qint64(heights.size()); }
    double waterViewHeightOfFlowViewAtIndex(ZBWaterView*, qint64 index) override {
        // at() throws if the grid asks for an index past the heights given.
        return heights.at(size_t(index));
    }
    ZBFlowView* waterViewFlowViewAtIndex(ZBWaterView* view, qint64 index) override {
        // A queued view is reused first; a new one is built only when the queue for this
        // identifier is empty.
        ZBFlowView* cell = view->dequeueReusableCellWithIdentifier(identifier);
        if (!cell) {
            cell = new ZBFlowView;
            cell->reuseIdentifier = identifier;
            ++made;
        }
        // The index is set on every use, so a reused view reports its new position.
        cell->index = index;
        return cell;
    }
    void needLoadMoreByWaterView(ZBWaterView* view) override {
        ++loadMoreCalls;
        if (onLoadMore)
            onLoadMore(view);
    }
    void waterView(ZBWaterView*, qint64 index) override { selected.push_back(index); }
};

class ZBWaterViewTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        window = std::make_unique<kit::Window>(QSize(320, 480));
        grid = new ZBWaterView(window.get());
        grid->setGeometry(0, 0, 320, 480);
        grid->waterDataSource = &source;
        grid->waterDelegate = &source;
        window->show();
    }
    void TearDown() override {
        window.reset();
        ClockTest::TearDown();
    }

    void load(CustomWaterInfo info, std::vector<double> heights) {
        source.info = info;
        source.heights = std::move(heights);
        grid->reloadData();
    }

    // Scrolls as a finger would, a few points at a time, then lets the grid catch up.
    void scrollTo(double y) {
        // Steps of 7 points, in the direction of the target.
        const double step = y > grid->contentOffset().y() ? 7 : -7;
        while (std::abs(grid->contentOffset().y() - y) > 7)
            grid->setContentOffset(QPointF(0, grid->contentOffset().y() + step));
        // The loop stops within 7 points of the target; this lands on it exactly.
        grid->setContentOffset(QPointF(0, y));
        // Fifty passes let the grid catch up, since one pass adds or drops only one cell at each
        // end.
        for (int i = 0; i < 50; ++i)
            grid->scrollViewDidScroll(grid);
    }

    QList<qint64> visibleIndexes() const {
        QList<qint64> indexes;
        for (ZBFlowView* view : grid->visibleViews())
            indexes.append(view->index);
        return indexes;
    }

    // Every cell that reaches into the visible band has its view, in place.
    void expectBandDrawn() {
        // Cells sit in the body view, placed topMargin below the content's top, so the band is
        // shifted up by that margin.
        const double y0 = grid->contentOffset().y() - source.info.topMargin;
        const double y1 = y0 + grid->height();
        const QList<qint64> visible = visibleIndexes();
        for (qint64 i = 0; i < qint64(source.heights.size()); ++i) {
            const QPointF origin = grid->bottomDrawPointVector()[size_t(i)];
            // A cell is skipped only if it ends above the band or starts below it; e.g. for band
            // 200..680, a cell at 100 of height 80 is skipped.
            if (origin.y() + source.heights[size_t(i)] < y0 || origin.y() > y1)
                continue;
            EXPECT_TRUE(visible.contains(i))
                << "cell " << i << " at " << origin.y() << " missing in band " << y0 << ".." << y1;
        }
    }

    Source source;
    std::unique_ptr<kit::Window> window;
    ZBWaterView* grid = nullptr;
};

// Two columns and everything else as CustomWaterInfo sets it; in the 320-point window the tests
// expect 160-point columns.
CustomWaterInfo twoColumns() {
    CustomWaterInfo info;
    info.numOfColumn = 2;
    return info;
}

} // namespace

TEST_F(ZBWaterViewTest, ColumnWidthComesFromTheScreenMarginsAndPaddings) {
    CustomWaterInfo info;
    info.numOfColumn = 3;
    info.leftMargin = info.rightMargin = info.horizonPadding = info.veticalPadding = 10;
    load(info, {40, 40, 40});
    // (320 - 10 - 10 - 2 × 10 padding) / 3 = 280/3 per column.
    EXPECT_NEAR(grid->resWidth(), 280.0 / 3, 1e-9);
    const auto& origins = grid->bottomDrawPointVector();
    ASSERT_EQ(origins.size(), 3u);
    EXPECT_NEAR(origins[0].x(), 10, 1e-9);
    EXPECT_NEAR(origins[1].x(), 10 + 280.0 / 3 + 10, 1e-9);
    // Column k starts at 10 + k × (280/3 + 10).
    EXPECT_NEAR(origins[2].x(), 10 + 2 * (280.0 / 3 + 10), 1e-9);
}

TEST_F(ZBWaterViewTest, EachCellGoesToTheColumnThatEndsHighestLeftmostOnTies) {
    struct Case {
        std::vector<double> heights;
        std::vector<QPointF> origins;
        double contentHeight;
    };
    const double w = 160;
    // Case one: 100 goes left, 50 right, then 80 under the 50 at (160, 50), making the content 130
    // tall. Case three: after 30 and 30 the tie goes left, so 60 starts at (0, 30) and 10 goes
    // right at (160, 30).
    const std::vector<Case> cases = {
        {{100, 50, 80}, {{0, 0}, {w, 0}, {w, 50}}, 130},
        {{50, 50, 50, 50}, {{0, 0}, {w, 0}, {0, 50}, {w, 50}}, 100},
        {{30, 30, 60, 10}, {{0, 0}, {w, 0}, {0, 30}, {w, 30}}, 90},
    };
    for (const Case& c : cases) {
        load(twoColumns(), c.heights);
        EXPECT_EQ(grid->resWidth(), w);
        ASSERT_EQ(grid->bottomDrawPointVector().size(), c.origins.size());
        for (size_t i = 0; i < c.origins.size(); ++i)
            EXPECT_EQ(grid->bottomDrawPointVector()[i], c.origins[i]) << "cell " << i;
        EXPECT_EQ(grid->contentSize().height(), c.contentHeight);
        // The top entities are kept in non-increasing order of y.
        const auto& tops = grid->topEntityVector();
        for (size_t i = 1; i < tops.size(); ++i)
            EXPECT_GE(tops[i - 1].point.y(), tops[i].point.y());
    }
}

TEST_F(ZBWaterViewTest, VerticalPaddingFollowsEveryCellAndCountsInTheContentHeight) {
    CustomWaterInfo info = twoColumns();
    info.veticalPadding = 5;
    info.topMargin = 20;
    load(info, {100, 50, 80});
    // Cell 2 sits under the 50-point cell plus 5 of padding: y = 55.
    EXPECT_EQ(grid->bottomDrawPointVector()[2], QPointF(160, 55));
    // The right column ends at 55 + 80 + 5 = 140.
    EXPECT_EQ(grid->contentSize().height(), 140);
    // The body starts at topMargin 20 and is 120 tall.
    EXPECT_EQ(grid->bodyView()->geometry(), QRect(0, 20, 320, 120));
    ASSERT_EQ(grid->visibleViews().size(), 3);
    // A cell's geometry in the body equals its draw point and column size.
    EXPECT_EQ(grid->visibleViews()[2]->geometry(), QRect(160, 55, 160, 80));
    EXPECT_EQ(grid->visibleViews()[2]->parentWidget(), grid->bodyView());
}

TEST_F(ZBWaterViewTest, OnlyTheCellsOfTheVisibleBandExist) {
    load(twoColumns(), std::vector<double>(100, 100));
    // Rows start at 0, 100, ... 400 within the 480-point band: five rows of two.
    EXPECT_EQ(visibleIndexes(), (QList<qint64>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(grid->visibleRange().location, 0);
    EXPECT_EQ(grid->visibleRange().length, 10);
    // topRange runs from the first visible cell to the end of the data: 100 - 0.
    EXPECT_EQ(grid->topRange().length, 100);
    // One view built per visible cell.
    EXPECT_EQ(source.made, 10);
}

TEST_F(ZBWaterViewTest, ScrollingRecyclesCellsAndKeepsTheBandFilled) {
    std::vector<double> heights;
    for (int i = 0; i < 300; ++i)
        heights.push_back(60 + (i * 37) % 140);
    CustomWaterInfo info = twoColumns();
    info.veticalPadding = 3;
    load(info, heights);
    // Offsets jump forward and back, including a return to the top, to exercise both directions of
    // recycling.
    for (double y : {300.0, 1500.0, 4000.0, 9000.0, 3000.0, 200.0, 0.0, 6000.0}) {
        scrollTo(y);
        expectBandDrawn();
        EXPECT_LE(grid->visibleViews().size(), 24);
        // The top range always covers from the first visible cell to the end.
        EXPECT_EQ(grid->topRange().length, qint64(heights.size()) - grid->visibleRange().location);
        for (ZBFlowView* view : grid->visibleViews())
            EXPECT_EQ(view->geometry().topLeft(),
                      grid->bottomDrawPointVector()[size_t(view->index)].toPoint());
    }
    // The views made stay in proportion to the band, whatever the distance scrolled.
    EXPECT_LE(source.made, 40);
}

TEST_F(ZBWaterViewTest, EachScrollCallMakesAtMostOneChangeAtTheBottom) {
    load(twoColumns(), std::vector<double>(100, 100));
    // The band becomes 150..630; setting the offset alone already drops cell 0.
    grid->setContentOffset(QPointF(0, 150));
    // The top cells 0 and 1 end at 100 and go one per call; the bottom waits its turn.
    EXPECT_EQ(visibleIndexes().front(), 1);
    grid->scrollViewDidScroll(grid);
    EXPECT_EQ(visibleIndexes().front(), 2);
    EXPECT_EQ(grid->visibleViews().size(), 8);
    // Cells 10 and 11 start at 500, 12 at 600: all above the band's end at 630.
    for (qint64 last : {10, 11, 12}) {
        // Each pass adds one more cell at the bottom: 10, then 11, then 12.
        grid->scrollViewDidScroll(grid);
        EXPECT_EQ(visibleIndexes().back(), last);
    }
    // Cells 2 through 12.
    EXPECT_EQ(grid->visibleViews().size(), 11);
}

TEST_F(ZBWaterViewTest, ReuseQueuesAreKeptByIdentifier) {
    load(twoColumns(), {});
    auto* plain = new ZBFlowView;
    // A view without an identifier is not queued.
    grid->recycleFlowViewIntoReusableQueue(plain);
    EXPECT_EQ(grid->reusableViewCount(), 0);
    EXPECT_EQ(grid->dequeueReusableCellWithIdentifier(QString()), nullptr);
    EXPECT_EQ(grid->dequeueReusableCellWithIdentifier(QStringLiteral("photo")), nullptr);

    auto* a = new ZBFlowView;
    a->reuseIdentifier = QStringLiteral("photo");
    auto* b = new ZBFlowView;
    b->reuseIdentifier = QStringLiteral("photo");
    auto* c = new ZBFlowView;
    c->reuseIdentifier = QStringLiteral("text");
    grid->recycleFlowViewIntoReusableQueue(a);
    grid->recycleFlowViewIntoReusableQueue(b);
    grid->recycleFlowViewIntoReusableQueue(c);
    EXPECT_EQ(grid->reusableViewCount(), 3);
    // Each identifier's queue is last in, first out: b, recycled last, comes out first.
    EXPECT_EQ(grid->dequeueReusableCellWithIdentifier(QStringLiteral("photo")), b);
    EXPECT_EQ(grid->dequeueReusableCellWithIdentifier(QStringLiteral("photo")), a);
    EXPECT_EQ(grid->dequeueReusableCellWithIdentifier(QStringLiteral("photo")), nullptr);
    EXPECT_EQ(grid->dequeueReusableCellWithIdentifier(QStringLiteral("text")), c);
    // Dequeued views belong to whoever took them, so the test deletes them.
    delete a;
    delete b;
    delete c;
}

TEST_F(ZBWaterViewTest, ArrivingAtTheBottomWhileTheDataEndsShowsNoFooter) {
    load(twoColumns(), std::vector<double>(20, 100));
    // With isDataEnd as load leaves it, reaching the bottom shows no footer and asks for nothing.
    scrollTo(grid->contentSize().height() - grid->height());
    EXPECT_EQ(grid->footView(), nullptr);
    EXPECT_EQ(source.loadMoreCalls, 0);
}

TEST_F(ZBWaterViewTest, TheFooterAsksForMoreOnceUntilTheLoadingEnds) {
    CustomWaterInfo info = twoColumns();
    info.bottomMargin = 10;
    load(info, std::vector<double>(20, 100));
    // Clearing isDataEnd lets the bottom ask for more.
    grid->isDataEnd = false;
    const double height = grid->contentSize().height();
    scrollTo(height - grid->height());
    ASSERT_NE(grid->footView(), nullptr);
    EXPECT_EQ(source.loadMoreCalls, 1);
    // The footer adds 50 points to the content.
    EXPECT_EQ(grid->contentSize().height(), height + 50);
    // The 40-point footer sits above the 10-point bottom margin at the new bottom, in the content
    // view rather than the body.
    EXPECT_EQ(grid->footView()->geometry(), QRect(0, int(height + 50 - 10 - 40), 320, 40));
    EXPECT_EQ(grid->footView()->parentWidget(), grid->contentView());
    auto* label = grid->footView()->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("正在加载"));

    // Reaching the new bottom while loading does not ask again.
    grid->setContentOffset(QPointF(0, height + 50 - grid->height()));
    grid->scrollViewDidScroll(grid);
    EXPECT_EQ(source.loadMoreCalls, 1);

    grid->endLoadMore();
    // The footer is removed only once the clock runs after endLoadMore.
    clock->flush();
    EXPECT_EQ(grid->footView(), nullptr);
    // With loading ended, the next pass at the bottom shows the footer and asks a second time.
    grid->scrollViewDidScroll(grid);
    EXPECT_NE(grid->footView(), nullptr);
    EXPECT_EQ(source.loadMoreCalls, 2);
}

TEST_F(ZBWaterViewTest, MoreDataLoadedAtTheBottomFillsOnAsTheGridScrolls) {
    load(twoColumns(), std::vector<double>(20, 100));
    grid->isDataEnd = false;
    // The hook answers within the request: 20 more cells, loading ended and the grid reloaded, so
    // no footer remains.
    source.onLoadMore = [this](ZBWaterView* view) {
        source.heights.resize(source.heights.size() + 20, 100);
        view->endLoadMore();
        view->reloadData();
    };
    scrollTo(grid->contentSize().height() - grid->height());
    EXPECT_EQ(source.loadMoreCalls, 1);
    EXPECT_EQ(grid->footView(), nullptr);
    EXPECT_EQ(grid->bottomDrawPointVector().size(), 40u);
    scrollTo(1500);
    expectBandDrawn();
}

TEST_F(ZBWaterViewTest, NoCellsOrNoColumnsLayOutNothing) {
    for (double columns : {2.0, 0.0, -1.0}) {
        CustomWaterInfo info;
        info.numOfColumn = columns;
        // Two columns with no cells, or 0 or -1 columns with two cells: each lays out nothing.
        load(info, columns > 0 ? std::vector<double>{} : std::vector<double>{100, 100});
        EXPECT_TRUE(grid->bottomDrawPointVector().empty());
        EXPECT_TRUE(grid->visibleViews().empty());
        EXPECT_EQ(grid->contentSize().height(), 0);
        grid->setContentOffset(QPointF(0, 30));
        grid->scrollViewDidScroll(grid);
        EXPECT_TRUE(grid->visibleViews().empty());
    }
}

TEST_F(ZBWaterViewTest, ATapOnACellReportsItsIndex) {
    load(twoColumns(), {100, 50, 80});
    QPushButton* button = grid->visibleViews()[2]->button();
    // The button covers the whole cell, in the cell's own coordinates.
    EXPECT_EQ(button->geometry(), QRect(0, 0, 160, 80));
    support::tap(button);
    EXPECT_EQ(source.selected, (std::vector<qint64>{2}));
}

TEST_F(ZBWaterViewTest, ReloadReplacesEveryViewAndQueue) {
    load(twoColumns(), std::vector<double>(50, 100));
    // Scrolled far down so the reload must bring the offset back.
    scrollTo(1200);
    auto* waiting = new ZBFlowView;
    waiting->reuseIdentifier = source.identifier;
    grid->recycleFlowViewIntoReusableQueue(waiting);
    EXPECT_EQ(grid->reusableViewCount(), 1);
    source.heights = {10, 20};
    grid->reloadData();
    // Reloading empties the reuse queue, including a view queued by hand.
    EXPECT_EQ(grid->reusableViewCount(), 0);
    // The shorter content is brought back into view.
    EXPECT_EQ(grid->contentOffset(), grid->maximumContentOffset());
    EXPECT_EQ(visibleIndexes(), (QList<qint64>{0, 1}));
    grid->setContentOffset(QPointF(0, 0));
    for (int i = 0; i < 5; ++i)
        grid->scrollViewDidScroll(grid);
    EXPECT_EQ(visibleIndexes(), (QList<qint64>{0, 1}));
}

// Every cell is covered by a button: a drag that starts on one moves the grid and selects
// nothing, a tap selects it.
TEST_F(ZBWaterViewTest, ADragStartingOnACellMovesTheGridAndATapSelectsIt) {
    load(twoColumns(), std::vector<double>(30, 100));
    for (int i = 0; i < 5; ++i)
        grid->scrollViewDidScroll(grid);
    ASSERT_FALSE(grid->visibleViews().isEmpty());
    support::Finger finger(window.get());
    const QPoint onCell(80, 300);
    // Starts on a cell and drags 150 points up.
    finger.drag(onCell, onCell + QPoint(0, -150));
    advance(1);
    // The grid moved, nothing was selected and no cell's button was left pressed.
    EXPECT_GT(grid->contentOffset().y(), 100);
    EXPECT_TRUE(source.selected.empty());
    for (ZBFlowView* view : grid->visibleViews())
        EXPECT_FALSE(view->findChild<QPushButton*>()->isDown());

    // The grid catches up on its cells before the tap.
    for (int i = 0; i < 50; ++i)
        grid->scrollViewDidScroll(grid);
    finger.tap(onCell);
    ASSERT_EQ(source.selected.size(), 1u);
}
