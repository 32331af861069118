/*
 * Checks kit::PullRefreshControl attached as a header or footer to a kit::TableView of 30 rows,
 * driven by synthetic finger drags and the harness clock. A pull past a threshold switches the
 * control's text and state, and on release calls the control's callback once and holds the list
 * open by kHeight until endRefreshing. Starting a refresh in code, replacing or removing a
 * control, and destroying the list mid-load are also covered. Offsets and insets must return to
 * zero once a refresh ends.
 */
#include "kit/lists/PullRefreshControl.h"
#include "kit/lists/TableView.h"
#include "support/Harness.h"

#include <QMouseEvent>
#include <QTest>

using kit::PullRefreshControl;

namespace {

// Cells are taken from the table's reuse queue under "Row" and are only created when none is
// queued.
class Rows : public kit::TableViewDataSource {
public:
    int rows = 30;
    int numberOfRowsInSection(kit::TableView*, int) override { return rows; }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView* table,
                                              const kit::IndexPath&) override {
        auto* cell = table->dequeueReusableCellWithIdentifier("Row");
        return cell ? cell : new kit::TableViewCell("Row");
    }
};

class PullRefreshControlTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        table = std::make_unique<kit::TableView>();
        table->resize(375, 600);
        table->setDataSource(&rows);
        table->show();
        table->reloadData();
    }
    void TearDown() override {
        table.reset();
        ClockTest::TearDown();
    }
    // A finger drag on the list by dy points (positive pulls down), then held, then released.
    void drag(int dy, bool release = true) {
        QWidget* viewport = table->viewport();
        const QPoint start(100, 300);
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        // Twenty move events cover dy, then half a second passes with the finger still down, so
        // any settling happens before release.
        const int steps = 20;
        for (int i = 1; i <= steps; ++i) {
            const QPointF pos(start.x(), start.y() + dy * i / steps);
            // The move carries no triggering button but reports LeftButton as held, as a drag
            // does.
            QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton,
                             Qt::LeftButton, {});
            QApplication::sendEvent(viewport, &move);
        }
        advance(0.5);
        if (release)
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(0, dy));
    }

    Rows rows;
    std::unique_ptr<kit::TableView> table;
    // Callback counters; each test checks how often the header or footer callback ran.
    int headerCalls = 0;
    int footerCalls = 0;
};

TEST_F(PullRefreshControlTest, PullingDownPastTheThresholdRefreshesUntilEnded) {
    PullRefreshControl* header = PullRefreshControl::addHeader(table.get(), [&] { ++headerCalls; });
    EXPECT_EQ(header->text(), "下拉刷新");
    // A 200-point drag pulls the header 100 points, which is past the threshold.
    drag(200, false); // half speed past the edge: 100 points pulled
    EXPECT_EQ(header->state(), PullRefreshControl::State::Pulling);
    EXPECT_EQ(header->text(), "松开立即刷新");
    EXPECT_TRUE(header->view()->isVisible());
    // The release is at the drag's end point, 300 + 200.
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, QPoint(100, 500));
    EXPECT_EQ(headerCalls, 1);
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(header->text(), "正在刷新...");
    advance(1);
    // After a second the list rests at -kHeight, held open with the header view at the very top.
    EXPECT_EQ(table->contentOffset().y(), -PullRefreshControl::kHeight);
    EXPECT_EQ(header->view()->geometry().top(), 0);

    header->endRefreshing();
    advance(1);
    EXPECT_EQ(table->contentOffset().y(), 0);
    EXPECT_EQ(table->contentInset().top(), 0);
    EXPECT_FALSE(header->view()->isVisible());
    EXPECT_EQ(header->text(), "下拉刷新");
}

TEST_F(PullRefreshControlTest, AShortPullDoesNothing) {
    PullRefreshControl::addHeader(table.get(), [&] { ++headerCalls; });
    // An 80-point drag pulls only 40 points, which is below the threshold, so the list springs
    // back to 0.
    drag(80);
    advance(1);
    EXPECT_EQ(headerCalls, 0);
    EXPECT_EQ(table->contentOffset().y(), 0);
}

TEST_F(PullRefreshControlTest, PullingUpPastTheEndLoadsMore) {
    PullRefreshControl* footer = PullRefreshControl::addFooter(table.get(), [&] { ++footerCalls; });
    // The list is scrolled to its end first, since the footer only triggers past the end.
    table->setContentOffset({0, table->maximumContentOffset().y()});
    EXPECT_EQ(footer->text(), "上拉加载更多");
    drag(-200);
    EXPECT_EQ(footerCalls, 1);
    EXPECT_EQ(footer->text(), "正在加载...");
    advance(1);
    // 30 rows of 44 points minus the 600-point view gives 720, and the footer adds kHeight below
    // that.
    EXPECT_EQ(table->contentOffset().y(), 30 * 44 - 600 + PullRefreshControl::kHeight);
    EXPECT_TRUE(footer->view()->isVisible());
    // Rows are added before ending, and the bottom inset must still return to 0.
    rows.rows = 40;
    table->reloadData();
    footer->endRefreshing();
    EXPECT_EQ(table->contentInset().bottom(), 0);
}

TEST_F(PullRefreshControlTest, ProgrammaticBeginAndReplacingThePair) {
    PullRefreshControl::addHeader(table.get(), [&] { ++headerCalls; });
    // The second addHeader replaces the first; only two controls remain, and only the +10 callback
    // ever runs.
    PullRefreshControl::addHeader(table.get(), [&] { headerCalls += 10; });
    PullRefreshControl::addFooter(table.get(), [&] { ++footerCalls; });
    EXPECT_EQ(table->findChildren<PullRefreshControl*>().size(), 2);
    PullRefreshControl::header(table.get())->beginRefreshing();
    // The second call is ignored, so headerCalls is 10, not 20.
    PullRefreshControl::header(table.get())->beginRefreshing(); // already running
    EXPECT_EQ(headerCalls, 10);
    advance(1);
    EXPECT_EQ(table->contentOffset().y(), -PullRefreshControl::kHeight);
    // Removing a running header gives its room back.
    PullRefreshControl::removeHeader(table.get());
    EXPECT_EQ(table->contentInset().top(), 0);
    EXPECT_EQ(PullRefreshControl::header(table.get()), nullptr);

    PullRefreshControl::footer(table.get())->beginRefreshing();
    EXPECT_EQ(footerCalls, 1);
    // Destroying the table while the footer is loading must not fail.
    table.reset(); // a list going away while loading is harmless
}

} // namespace

namespace {

TEST_F(PullRefreshControlTest, ARefreshEndedWhileTheBarStillSlidesInLeavesTheListAtTheTop) {
    PullRefreshControl::addHeader(table.get(), [&] { ++headerCalls; });
    PullRefreshControl::header(table.get())->beginRefreshing();
    // advance(0) runs pending work without letting any time pass.
    advance(0); // an answer before the first frame of the slide
    PullRefreshControl::header(table.get())->endRefreshing();
    advance(1);
    // Ending at once must still leave the list at offset 0 with no top inset.
    EXPECT_EQ(table->contentOffset().y(), 0);
    EXPECT_EQ(table->contentInset().top(), 0);
}

} // namespace
