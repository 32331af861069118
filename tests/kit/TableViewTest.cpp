/*
 * Tests TableView, with Rows serving as both its data source and its delegate. In Rows, counts
 * sets the sections and their row counts, and height, when set, overrides the row height. Rows
 * also counts cells made and asked for and records selections. The fixture gives each test a shown
 * 375x600 table on the manual clock. Later tests build their own tables to cover layout before
 * show, a reload called while cells are placed, grouped headers, and a data source that is
 * destroyed first.
 */
#include "kit/lists/TableView.h"
#include "support/Harness.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTest>

using kit::IndexPath;
using kit::TableView;
using kit::TableViewCell;

namespace {

// A list whose rows are numbered; heights may vary per row.
class Rows : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    // One section of 10000 rows unless a test changes it.
    QList<int> counts{10000};
    // When empty, the table's rowHeight() is used, which the first test shows is 44.
    std::function<qreal(IndexPath)> height;
    QStringList titles;
    int made = 0;
    int asked = 0;
    QList<IndexPath> selected;

    int numberOfSections(TableView*) override { return int(counts.size()); }
    int numberOfRowsInSection(TableView*, int section) override { return counts.at(section); }
    // A new cell is made only when dequeuing returns none, so made counts cells created while
    // asked counts every request. The text reads "section-row".
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& path) override {
        ++asked;
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("Row"));
        if (!cell) {
            cell = new TableViewCell(QStringLiteral("Row"));
            ++made;
        }
        cell->textLabel()->setText(QStringLiteral("%1-%2").arg(path.section).arg(path.row));
        return cell;
    }
    qreal heightForRowAtIndexPath(TableView* table, const IndexPath& path) override {
        return height ? height(path) : table->rowHeight();
    }
    QStringList sectionIndexTitles(TableView*) override { return titles; }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& path) override { selected << path; }
};

class TableViewTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        table = std::make_unique<TableView>();
        table->resize(375, 600);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->show();
    }
    void TearDown() override {
        table.reset();
        ClockTest::TearDown();
    }
    QStringList shownTexts() const {
        QStringList texts;
        for (TableViewCell* cell : table->visibleCells())
            texts << cell->textLabel()->text();
        return texts;
    }

    Rows rows;
    std::unique_ptr<TableView> table;
};

TEST_F(TableViewTest, TenThousandRowsMakeOnlyTheVisibleCellsAndReuseThem) {
    table->reloadData();
    // 600 / 44 = 13.6: fourteen rows reach into view.
    EXPECT_EQ(table->visibleCells().size(), 14);
    EXPECT_EQ(rows.made, 14);
    EXPECT_EQ(table->contentSize().height(), 10000 * 44);

    // Two hundred steps of 37 points scroll down to 7400; reuse keeps cells made at no more than
    // two past the fourteen first shown.
    for (int step = 1; step <= 200; ++step)
        table->setContentOffset(QPointF(0, step * 37.0));
    EXPECT_LE(rows.made, 16);
    EXPECT_LE(table->cellWidgetCount(), 16);
    // Every TableViewCell child is one the table counts, so no widget is left over from scrolling.
    EXPECT_EQ(table->findChildren<TableViewCell*>().size(), table->cellWidgetCount());

    // 44 * 5000 = 220000 puts row 5000 at the top; row 10 is far off-screen, so it has no cell.
    table->setContentOffset(QPointF(0, 44 * 5000));
    EXPECT_EQ(table->indexPathsForVisibleRows().first(), (IndexPath{0, 5000}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 5000})->textLabel()->text(), "0-5000");
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 5000})->y(), 44 * 5000);
    // Cells sit at their content position (y 220000) while the content view is shifted up by the
    // offset.
    EXPECT_EQ(table->contentView()->y(), -44 * 5000);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 10}), nullptr);
}

TEST_F(TableViewTest, VariableHeightsGivePrefixSumOffsetsAndTheVisibleBand) {
    rows.counts = {3, 0, 4};
    // Row 0 is zero high and row r is 100 + r. Section 0 runs 0, 101, 102 and ends at 203; empty
    // section 1 adds nothing; section 2 has row 3 at 203 + 101 + 102 = 406 with height 103, for a
    // total of 509.
    rows.height = [](IndexPath p) { return p.row == 0 ? 0.0 : 100.0 + p.row; };
    table->reloadData();
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}), QRectF(0, 0, 375, 0));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}).top(), 101);
    EXPECT_EQ(table->rectForRowAtIndexPath({2, 0}).top(), 203);
    EXPECT_EQ(table->rectForRowAtIndexPath({2, 3}), QRectF(0, 203 + 101 + 102, 375, 103));
    EXPECT_EQ(table->contentSize().height(), 203 + 101 + 102 + 103);
    // The zero-high first row sits inside the view and gets its cell too.
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 0}));
    // y 250 falls in section 2, row 1 (203 to 304); y 5000 is past the 509-point content, so no
    // path.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 250}), (IndexPath{2, 1}));
    EXPECT_FALSE(table->indexPathForRowAtPoint({10, 5000}).isValid());

    // At offset 250 the band is 250 to 850; zero-high row 2-0 sits at 203, above it, so rows 2-1
    // to 2-3 remain.
    table->setContentOffset(QPointF(0, 250));
    QList<IndexPath> expected{{2, 1}, {2, 2}, {2, 3}};
    EXPECT_EQ(table->indexPathsForVisibleRows(), expected);
}

TEST_F(TableViewTest, TappingARowSelectsItAndTellsTheDelegate) {
    rows.counts = {50};
    table->reloadData();
    // 440 points scroll by ten rows, so row 12 (y 528) is in view and has a cell.
    table->setContentOffset(QPointF(0, 440));
    TableViewCell* cell = table->cellForRowAtIndexPath({0, 12});
    ASSERT_TRUE(cell);
    support::tap(cell);
    ASSERT_EQ(rows.selected.size(), 1);
    EXPECT_EQ(rows.selected.first(), (IndexPath{0, 12}));
    EXPECT_TRUE(cell->isSelected());
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 12}));
    table->deselectRowAtIndexPath({0, 12});
    EXPECT_FALSE(cell->isSelected());

    // With selection turned off, tapping row 13 adds nothing to the delegate's list.
    table->setAllowsSelection(false);
    support::tap(table->cellForRowAtIndexPath({0, 13}));
    EXPECT_EQ(rows.selected.size(), 1);
}

TEST_F(TableViewTest, MouseDragScrollsAndIsNotATap) {
    rows.counts = {100};
    table->reloadData();
    QWidget* viewport = table->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, 400));
    for (int y = 390; y >= 200; y -= 10) {
        QMouseEvent move(QEvent::MouseMove, QPointF(100, y), viewport->mapToGlobal(QPointF(100, y)),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
    }
    // The finger moved 200 points (400 to 200) and the offset follows one to one.
    EXPECT_TRUE(table->isDragging());
    EXPECT_EQ(table->contentOffset().y(), 200);
    // After a second held still, the release makes no fling: the offset stays at 200.
    advance(1);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(100, 200));
    EXPECT_FALSE(table->isDragging());
    EXPECT_TRUE(rows.selected.isEmpty());
    EXPECT_EQ(table->contentOffset().y(), 200);

    // Past the top the content follows at half speed and springs back on release.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, 100));
    // The finger moves 400 points downward from offset 200. The first 200 reach the top and the
    // other 200 count at half, giving -100.
    for (int y = 110; y <= 500; y += 10) {
        QMouseEvent move(QEvent::MouseMove, QPointF(100, y), viewport->mapToGlobal(QPointF(100, y)),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
    }
    EXPECT_EQ(table->contentOffset().y(), -100);
    advance(1);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(100, 500));
    advance(1);
    EXPECT_EQ(table->contentOffset().y(), 0);
}

TEST_F(TableViewTest, SectionIndexTouchJumpsToTheSectionItNames) {
    rows.counts = {5, 5, 5, 30, 5};
    rows.titles = {"A", "B", "C", "D", "E"};
    table->reloadData();
    ASSERT_TRUE(table->sectionIndexView()->isVisible());
    // Section 3 begins after 5 + 5 + 5 = 15 rows, at 15 * 44 = 660.
    table->touchSectionIndexTitle(3);
    EXPECT_EQ(table->contentOffset().y(), 15 * 44);
    // The last section cannot scroll to the top: the table stops at its end.
    table->touchSectionIndexTitle(4);
    EXPECT_EQ(table->contentOffset().y(), table->maximumContentOffset().y());

    // Through the widget, as a finger would.
    QWidget* index = table->sectionIndexView();
    table->setContentOffset({0, 0});
    // A click at half the index's height lands on the middle one of five titles, section 2, which
    // begins after ten rows.
    QTest::mouseClick(index, Qt::LeftButton, {}, QPoint(10, index->height() / 2));
    EXPECT_EQ(table->contentOffset().y(), 10 * 44);
}

TEST_F(TableViewTest, ReloadWithFewerRowsDropsStaleCellsAndClampsNothingItShouldNot) {
    rows.counts = {100};
    table->reloadData();
    // The selection of row 80 must not survive a reload that leaves three rows.
    table->selectRowAtIndexPath({0, 80});
    rows.counts = {3};
    table->reloadData();
    EXPECT_EQ(table->visibleCells().size(), 3);
    EXPECT_EQ(shownTexts(), (QStringList{"0-0", "0-1", "0-2"}));
    EXPECT_FALSE(table->indexPathForSelectedRow().isValid());
    int shown = 0;
    // Counting visible cell widgets checks that reused cells left over from the longer list are
    // hidden, not merely dropped from visibleCells.
    for (auto* cell : table->findChildren<TableViewCell*>())
        shown += cell->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 3);

    // With no sections, there are no cells and the content height is zero.
    rows.counts = {};
    table->reloadData();
    EXPECT_TRUE(table->visibleCells().isEmpty());
    EXPECT_EQ(table->contentSize().height(), 0);
}

TEST_F(TableViewTest, PlainHeadersFloatAndTableHeaderViewComesBack) {
    struct Headers : Rows {
        qreal heightForHeaderInSection(TableView*, int) override { return 20; }
        QWidget* viewForHeaderInSection(TableView*, int section) override {
            return new QLabel(QString(QChar('A' + section)));
        }
    } headed;
    headed.counts = {10, 10};
    table->setDataSource(&headed);
    table->setDelegate(&headed);
    auto* header = new QWidget;
    header->resize(375, 100);
    table->setTableHeaderView(header);
    table->reloadData();
    // The 100-point table header pushes section 0's header down to 100. Section 1 row 0 sits at
    // 100 + 20 header + 10 * 44 rows + 20 header = 580.
    EXPECT_EQ(table->rectForHeaderInSection(0).top(), 100);
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).top(), 100 + 20 + 440 + 20);

    table->setContentOffset({0, 300});
    QWidget* a = table->headerViewForSection(0);
    ASSERT_TRUE(a);
    // In a plain table, the header of the section under the top edge floats at the offset (300),
    // in content coordinates.
    EXPECT_EQ(a->y(), 300);
    // Section B's header pushes A's up as it arrives.
    table->setContentOffset({0, 550});
    // Section B's header starts at 100 + 20 + 440 = 560, so A is held 20 above it at 540, not at
    // 550.
    EXPECT_EQ(a->y(), 100 + 460 - 20);

    // Removing the table header hides it and moves section 0 to the top; installing it again
    // restores the 100-point shift.
    table->setTableHeaderView(nullptr);
    EXPECT_FALSE(header->isVisible());
    EXPECT_EQ(table->rectForHeaderInSection(0).top(), 0);
    table->setTableHeaderView(header);
    EXPECT_EQ(table->rectForHeaderInSection(0).top(), 100);
}

TEST_F(TableViewTest, ScrollToRowPositions) {
    rows.counts = {100};
    table->reloadData();
    table->scrollToRowAtIndexPath({0, 50}, TableView::ScrollPosition::Top, false);
    // Top puts row 50's top, 50 * 44 = 2200, at the offset. Bottom aligns its bottom, 51 * 44,
    // with the view's bottom edge.
    EXPECT_EQ(table->contentOffset().y(), 2200);
    table->scrollToRowAtIndexPath({0, 50}, TableView::ScrollPosition::Bottom, false);
    EXPECT_EQ(table->contentOffset().y(), 51 * 44 - 600);
    // Row 99 at the top would need 4356, but the offset stops at 4400 - 600 = 3800. The animated
    // scroll needs the clock advanced.
    table->scrollToRowAtIndexPath({0, 99}, TableView::ScrollPosition::Top, true);
    advance(1);
    EXPECT_EQ(table->contentOffset().y(), 100 * 44 - 600);
}

} // namespace

namespace {

// The table is never shown. Its 320x500 size still drives layout: 500 / 44 = 11.4, so twelve rows
// are placed, at full width.
TEST(TableViewHiddenTest, ATableSizedBeforeItIsShownLaysOutAtThatSize) {
    Rows rows;
    rows.counts = {100};
    TableView table;
    table.setDataSource(&rows);
    table.resize(320, 500);
    table.reloadData();
    EXPECT_EQ(table.bounds(), QRectF(0, 0, 320, 500));
    EXPECT_EQ(table.visibleCells().size(), 12);
    EXPECT_EQ(table.visibleCells().first()->width(), 320);
}

} // namespace

namespace {

TEST(TableViewReentryTest, AReloadAskedForWhileRowsArePlacedRunsAfterwards) {
    struct Shrinking : Rows {
        TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& path) override {
            // The first cell request shrinks the data to two rows and calls reloadData from inside
            // placement. The guard makes this happen only once.
            if (counts.first() > 2) {
                counts = {2};
                table->reloadData();
            }
            return Rows::cellForRowAtIndexPath(table, path);
        }
    } rows;
    rows.counts = {50};
    TableView table;
    table.setDataSource(&rows);
    table.resize(320, 500);
    table.reloadData();
    // The inner reload is expected to run once placement ends, leaving two rows and two cells.
    EXPECT_EQ(table.numberOfRowsInSection(0), 2);
    EXPECT_EQ(table.visibleCells().size(), 2);
}

} // namespace

namespace {

TEST(TableViewGroupedTest, GroupedHeadersScrollWithTheirSection) {
    struct Headers : Rows {
        qreal heightForHeaderInSection(TableView*, int) override { return 30; }
        QWidget* viewForHeaderInSection(TableView*, int) override { return new QWidget; }
    } rows;
    rows.counts = {20, 20};
    TableView table(TableView::Style::Grouped);
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    table.resize(320, 500);
    table.reloadData();
    // In a grouped table the header is not pinned: at offset 100, section 0's header stays at
    // content y 0.
    table.setContentOffset({0, 100});
    ASSERT_TRUE(table.headerViewForSection(0));
    EXPECT_EQ(table.headerViewForSection(0)->y(), 0);
}

} // namespace

namespace {

// A table holds its data source and delegate weakly: once they are gone it asks nothing of them,
// whatever happens to it afterwards, and no owner has to unset itself first.
TEST(TableViewOwnersTest, ATableOutlivingItsDataSourceAndDelegateAsksNothingOfThem) {
    // A local manual clock, since this test has no fixture; flush runs any deferred work the table
    // scheduled.
    kit::ManualClock clock;
    TableView table;
    table.resize(375, 600);
    auto rows = std::make_unique<Rows>();
    rows->counts = {30};
    table.setDataSource(rows.get());
    table.setDelegate(rows.get());
    table.show();
    table.reloadData();
    ASSERT_FALSE(table.visibleCells().isEmpty());

    // After the rows object is destroyed, the table reports no data source or delegate. Scrolling,
    // clicking, reloading and flushing must then reach neither, and with no data source there are
    // zero sections.
    rows.reset();
    EXPECT_EQ(table.dataSource(), nullptr);
    EXPECT_EQ(table.delegate(), nullptr);
    table.setContentOffset({0, 200});
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(100, 100));
    table.reloadData();
    clock.flush();
    EXPECT_EQ(table.numberOfSections(), 0);
}

} // namespace
