#include "kit/lists/Carousel.h"
#include "kit/lists/PullRefreshControl.h"
#include "kit/lists/TableView.h"
#include "kit/screens/Window.h"
#include "support/Finger.h"
#include "support/Harness.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace {

// A widget that counts a tap itself, on the release inside it, as several of the app's do.
class ReleaseTapper : public QWidget {
public:
    using QWidget::QWidget;
    int taps = 0;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (rect().contains(event->position().toPoint()))
            ++taps;
    }
};

class Pages : public kit::CarouselDataSource, public kit::CarouselDelegate {
public:
    int numberOfItems(kit::Carousel*) override { return 3; }
    QWidget* viewForItem(kit::Carousel*, int index, QWidget* reusing) override {
        auto* label = qobject_cast<QLabel*>(reusing);
        if (!label)
            label = new QLabel;
        label->setText(QStringLiteral("page %1").arg(index));
        return label;
    }
    void didSelectItemAtIndex(kit::Carousel*, int index) override { selected.append(index); }
    QList<int> selected;
};

// A list of rows of a given height; each selection is written down.
class Rows : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    Rows(int count, qreal height)
        : m_count(count)
        , m_height(height) {}
    int numberOfRowsInSection(kit::TableView*, int) override { return m_count; }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView* table,
                                              const kit::IndexPath& path) override {
        if (const auto kept = special.find(path.row); kept != special.end())
            return kept->second;
        kit::TableViewCell* cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        if (!cell)
            cell = new kit::TableViewCell(QStringLiteral("row"));
        cell->textLabel()->setText(QStringLiteral("row %1").arg(path.row));
        return cell;
    }
    qreal heightForRowAtIndexPath(kit::TableView*, const kit::IndexPath& path) override {
        const auto height = heights.find(path.row);
        return height != heights.end() ? height->second : m_height;
    }
    void didSelectRowAtIndexPath(kit::TableView*, const kit::IndexPath& path) override {
        selected.append(path.row);
    }
    // Rows with cells of their own, kept by the list for reuse under their own identifier.
    std::map<int, kit::TableViewCell*> special;
    std::map<int, qreal> heights;
    QList<int> selected;

private:
    int m_count;
    qreal m_height;
};

enum Row { kCarouselRow, kButtonRow, kFittingListRow, kScrollingListRow };

// A phone window filled by a list that refreshes when pulled down. Its first rows hold a
// carousel, a button beside a widget that taps on release, a list whose rows all fit, and a list
// that scrolls.
class TouchRouterTest : public support::ClockTest {
protected:
    void SetUp() override {
        support::ClockTest::SetUp();
        window = std::make_unique<kit::Window>(QSize(375, 667));
        outer = new kit::TableView;
        outerRows.heights = {{kCarouselRow, 150},
                             {kButtonRow, 60},
                             {kFittingListRow, 100},
                             {kScrollingListRow, 120}};

        auto* carouselCell = new kit::TableViewCell(QStringLiteral("carousel"));
        carousel = new kit::Carousel(carouselCell->contentView());
        carousel->setGeometry(0, 0, 375, 150);
        carousel->setDataSource(&pages);
        carousel->setDelegate(&pages);
        outerRows.special[kCarouselRow] = carouselCell;

        auto* buttonCell = new kit::TableViewCell(QStringLiteral("button"));
        button = new QPushButton(QStringLiteral("Go"), buttonCell->contentView());
        button->setGeometry(20, 10, 120, 40);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        tapper = new ReleaseTapper(buttonCell->contentView());
        tapper->setGeometry(200, 10, 120, 40);
        outerRows.special[kButtonRow] = buttonCell;

        outerRows.special[kFittingListRow] = listCell(&fitting, &fittingRows, 100);
        outerRows.special[kScrollingListRow] = listCell(&scrolling, &scrollingRows, 120);

        outer->setDataSource(&outerRows);
        outer->setDelegate(&outerRows);
        window->setContent(outer);
        kit::PullRefreshControl::addHeader(outer, [this] { ++refreshes; });
        window->show();
        finger = std::make_unique<support::Finger>(window.get());
        outer->reloadData();
        fitting->reloadData();
        scrolling->reloadData();
        clock->flush();
    }
    void TearDown() override {
        finger.reset();
        window.reset();
        support::ClockTest::TearDown();
    }

    kit::TableViewCell* listCell(kit::TableView** list, Rows* rows, int height) {
        auto* cell = new kit::TableViewCell(QStringLiteral("list%1").arg(height));
        *list = new kit::TableView(kit::TableView::Style::Plain, cell->contentView());
        (*list)->setGeometry(40, 0, 295, height);
        (*list)->setDataSource(rows);
        (*list)->setDelegate(rows);
        return cell;
    }

    QPoint at(QWidget* widget) const { return support::centreInWindow(widget); }
    void drag(QPoint from, QPoint by) {
        finger->drag(from, from + by);
        advance(1.0);
    }
    void tap(QPoint where) {
        finger->tap(where);
        advance(0.5);
    }
    // Nothing was opened, clicked or selected, and the button is up again.
    void expectNothingOpened(const char* name) const {
        EXPECT_EQ(clicks, 0) << name;
        EXPECT_FALSE(button->isDown()) << name;
        EXPECT_EQ(tapper->taps, 0) << name;
        EXPECT_EQ(pages.selected, QList<int>{}) << name;
        EXPECT_EQ(outerRows.selected, QList<int>{}) << name;
        EXPECT_EQ(fittingRows.selected, QList<int>{}) << name;
        EXPECT_EQ(scrollingRows.selected, QList<int>{}) << name;
        EXPECT_FALSE(outer->indexPathForSelectedRow().isValid()) << name;
    }

    std::unique_ptr<kit::Window> window;
    std::unique_ptr<support::Finger> finger;
    kit::TableView* outer = nullptr;
    Rows outerRows{30, 60};
    Pages pages;
    kit::Carousel* carousel = nullptr;
    QPushButton* button = nullptr;
    ReleaseTapper* tapper = nullptr;
    kit::TableView* fitting = nullptr;
    Rows fittingRows{2, 40};
    kit::TableView* scrolling = nullptr;
    Rows scrollingRows{10, 40};
    int clicks = 0;
    int refreshes = 0;
};

TEST_F(TouchRouterTest, ADragThatStartsOnAnythingInTheListMovesTheListAndOpensNothing) {
    const struct {
        const char* name;
        std::function<QWidget*()> on;
        QPoint by;
        bool refreshAsked;
    } cases[] = {
        {"carousel, up", [this] { return carousel; }, {0, -200}, false},
        {"carousel, down", [this] { return carousel; }, {0, 200}, true},
        {"carousel, slanting up", [this] { return carousel; }, {-60, -200}, false},
        {"button, up", [this] { return button; }, {0, -200}, false},
        {"button, down", [this] { return button; }, {0, 200}, true},
        {"release tapper, up", [this] { return tapper; }, {0, -15}, false},
        {"list whose rows fit, up", [this] { return fitting; }, {0, -200}, false},
        {"list whose rows fit, down", [this] { return fitting; }, {0, 200}, true},
        {"scrolling list at its top, down", [this] { return scrolling; }, {0, 200}, true},
    };
    for (const auto& c : cases) {
        outer->setContentOffset(QPointF(0, 0));
        scrolling->setContentOffset(QPointF(0, 0));
        refreshes = 0;
        if (auto* header = kit::PullRefreshControl::header(outer))
            header->endRefreshing();
        advance(1);
        drag(at(c.on()), c.by);
        if (c.refreshAsked) {
            EXPECT_EQ(refreshes, 1) << c.name;
        } else {
            EXPECT_GT(outer->contentOffset().y(), 0) << c.name;
            EXPECT_EQ(refreshes, 0) << c.name;
        }
        EXPECT_EQ(carousel->currentItemIndex(), 0) << c.name;
        EXPECT_EQ(fitting->contentOffset(), QPointF(0, 0)) << c.name;
        EXPECT_EQ(scrolling->contentOffset(), QPointF(0, 0)) << c.name;
        expectNothingOpened(c.name);
    }
}

TEST_F(TouchRouterTest, ACarouselAndAListThatCanScrollKeepTheDragsAlongTheirAxis) {
    drag(at(carousel), QPoint(-120, 10));
    EXPECT_EQ(carousel->currentItemIndex(), 1);
    EXPECT_EQ(outer->contentOffset(), QPointF(0, 0));

    drag(at(scrolling), QPoint(0, -60));
    EXPECT_GT(scrolling->contentOffset().y(), 0);
    EXPECT_EQ(outer->contentOffset(), QPointF(0, 0));

    // At its end the scrolling list lets the page move on.
    scrolling->setContentOffset(scrolling->maximumContentOffset());
    drag(at(scrolling), QPoint(0, -60));
    EXPECT_EQ(scrolling->contentOffset(), scrolling->maximumContentOffset());
    EXPECT_GT(outer->contentOffset().y(), 0);
    expectNothingOpened("along the axis");
}

TEST_F(TouchRouterTest, ATapAndAPressThatStaysWithinTheSlopStillTap) {
    tap(at(button));
    EXPECT_EQ(clicks, 1);
    finger->drag(at(button), at(button) + QPoint(0, 6));
    EXPECT_EQ(clicks, 2);
    tap(at(tapper));
    EXPECT_EQ(tapper->taps, 1);
    tap(at(carousel));
    EXPECT_EQ(pages.selected, QList<int>{0});
    tap(at(fitting->cellForRowAtIndexPath({0, 1})));
    EXPECT_EQ(fittingRows.selected, QList<int>{1});
    tap(at(scrolling->cellForRowAtIndexPath({0, 0})));
    EXPECT_EQ(scrollingRows.selected, QList<int>{0});
    tap(at(outer->cellForRowAtIndexPath({0, 5})));
    EXPECT_EQ(outerRows.selected, QList<int>{5});
    EXPECT_EQ(outer->contentOffset(), QPointF(0, 0));
}

// Past the slop in a direction nothing can move, the press is no tap all the same: a sideways
// swipe on a vertical list moves nothing and opens nothing, released wherever.
TEST_F(TouchRouterTest, ASwipeThatNothingCanFollowMovesNothingAndOpensNothing) {
    const auto row = [this]() -> QWidget* { return outer->cellForRowAtIndexPath({0, 5}); };
    const auto fittingRow = [this]() -> QWidget* { return fitting->cellForRowAtIndexPath({0, 1}); };
    const auto scrollingRow = [this]() -> QWidget* {
        return scrolling->cellForRowAtIndexPath({0, 0});
    };
    const struct {
        const char* name;
        std::function<QWidget*()> on;
        QPoint by;
    } cases[] = {
        {"row, to the left", row, {-240, 0}},
        {"row, to the right", row, {180, 2}},
        {"row, slanting", row, {-200, -90}},
        {"button, released on it", [this] { return button; }, {40, 0}},
        {"release tapper, released on it", [this] { return tapper; }, {-45, 3}},
        {"row of the list whose rows fit", fittingRow, {-80, 0}},
        {"row of the scrolling list", scrollingRow, {90, -4}},
    };
    for (const auto& c : cases) {
        drag(at(c.on()), c.by);
        EXPECT_EQ(outer->contentOffset(), QPointF(0, 0)) << c.name;
        EXPECT_EQ(fitting->contentOffset(), QPointF(0, 0)) << c.name;
        EXPECT_EQ(scrolling->contentOffset(), QPointF(0, 0)) << c.name;
        EXPECT_EQ(carousel->currentItemIndex(), 0) << c.name;
        EXPECT_EQ(refreshes, 0) << c.name;
        expectNothingOpened(c.name);
    }
    // What was pressed takes the next tap as before.
    tap(at(outer->cellForRowAtIndexPath({0, 5})));
    EXPECT_EQ(outerRows.selected, QList<int>{5});
    tap(at(button));
    EXPECT_EQ(clicks, 1);
}

// Within the slop, what is tapped is what the finger came down on, not what it lifted from.
TEST_F(TouchRouterTest, ATapIsWhereThePressBeganNotWhereTheFingerLifted) {
    QWidget* row = outer->cellForRowAtIndexPath({0, 5});
    const QPoint nearItsFoot = row->mapTo(window.get(), QPoint(187, row->height() - 3));
    finger->drag(nearItsFoot, nearItsFoot + QPoint(0, 8));
    advance(0.5);
    EXPECT_EQ(outerRows.selected, QList<int>{5});

    QWidget* inner = scrolling->cellForRowAtIndexPath({0, 0});
    const QPoint nearItsEnd = inner->mapTo(window.get(), QPoint(150, inner->height() - 2));
    finger->drag(nearItsEnd, nearItsEnd + QPoint(3, 7));
    advance(0.5);
    EXPECT_EQ(scrollingRows.selected, QList<int>{0});
}

// A finger lifted past the slop with no move reported between (a quick flick on a real screen)
// taps nothing either.
TEST_F(TouchRouterTest, ALiftPastTheSlopWithNoMoveBetweenTapsNothing) {
    // QTest enters a window's mouse as the window system does.
    QWindow* handle = window->windowHandle();
    ASSERT_TRUE(handle);
    for (QWidget* on : {static_cast<QWidget*>(outer->cellForRowAtIndexPath({0, 5})),
                        static_cast<QWidget*>(button), static_cast<QWidget*>(carousel)}) {
        const QPoint from = at(on);
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(30, 0));
        advance(0.5);
    }
    expectNothingOpened("lifted away");
    EXPECT_EQ(carousel->currentItemIndex(), 0);
}

// A finger on a list still coasting after a fling only stops it, wherever it lifts: no row is
// selected, nothing in a row clicks or taps, and the list stays where it stopped. The next tap
// on the still list taps as before, and a drag from where it stopped moves it on.
TEST_F(TouchRouterTest, AFingerOnACoastingListOnlyStopsIt) {
    // A quick short swipe up on a list's plain rows, then a moment of the coasting it leaves.
    const auto fling = [this](kit::TableView* list) {
        const QPoint from = list == outer ? QPoint(187, 520) : at(list) + QPoint(0, 30);
        finger->drag(from, from + QPoint(0, -60));
        advance(0.05);
        return list->isDecelerating();
    };
    const auto forgetTaps = [this] {
        for (auto [list, rows] : {std::pair{outer, &outerRows}, {scrolling, &scrollingRows}}) {
            list->deselectRowAtIndexPath(list->indexPathForSelectedRow());
            // A list emptied by clear() keeps its storage, which an empty list compared with it has
            // none of: the sanitizer takes comparing the two for a fault.
            rows->selected = QList<int>();
        }
        clicks = 0;
        tapper->taps = 0;
    };
    const auto aRow = [] { return QPoint(187, 500); };
    const auto rowSelected = [this] { return outerRows.selected.size() == 1; };
    const struct {
        const char* name;
        kit::TableView* list;
        std::function<QPoint()> touch;
        QPoint lift;
        std::function<bool()> tapped;
    } cases[] = {
        {"a row", outer, aRow, {}, rowSelected},
        {"a row, lifted within the slop", outer, aRow, {3, 7}, rowSelected},
        {"a button in a row",
         outer,
         [this] { return at(button); },
         {},
         [this] { return clicks == 1; }},
        {"a widget that taps on release",
         outer,
         [this] { return at(tapper); },
         {},
         [this] { return tapper->taps == 1; }},
        {"a row of the inner list",
         scrolling,
         [this] { return at(scrolling); },
         {},
         [this] { return scrollingRows.selected.size() == 1; }},
    };
    for (const auto& c : cases) {
        outer->setContentOffset(QPointF(0, 0));
        scrolling->setContentOffset(QPointF(0, 0));
        advance(1);
        ASSERT_TRUE(fling(c.list)) << c.name;
        const QPoint where = c.touch();
        finger->drag(where, where + c.lift);
        EXPECT_FALSE(c.list->isDecelerating()) << c.name;
        const QPointF stopped = c.list->contentOffset();
        advance(1);
        EXPECT_EQ(c.list->contentOffset(), stopped) << c.name;
        expectNothingOpened(c.name);

        tap(where);
        EXPECT_TRUE(c.tapped()) << c.name;
        forgetTaps();
    }

    outer->setContentOffset(QPointF(0, 0));
    advance(1);
    ASSERT_TRUE(fling(outer));
    const qreal before = outer->contentOffset().y();
    drag(aRow(), QPoint(0, -100));
    EXPECT_GT(outer->contentOffset().y(), before + 90);
    expectNothingOpened("a drag from a coasting list");

    // Springing back after a pull is no coasting: a tap meanwhile taps.
    outer->setContentOffset(QPointF(0, 0));
    advance(1);
    finger->drag(at(button), at(button) + QPoint(0, 150));
    ASSERT_TRUE(outer->isDecelerating());
    tap(at(button));
    EXPECT_EQ(clicks, 1);
}

// The same for a carousel turning a page: a touch stops it on a page and selects nothing.
TEST_F(TouchRouterTest, AFingerOnATurningCarouselOnlyStopsIt) {
    carousel->scrollToItemAtIndex(1, 0.8);
    advance(0.2);
    ASSERT_TRUE(carousel->isScrolling());
    tap(at(carousel));
    advance(1);
    expectNothingOpened("a turning carousel");
    EXPECT_FALSE(carousel->isScrolling());
    EXPECT_EQ(carousel->scrollOffset(), std::round(carousel->scrollOffset()));

    tap(at(carousel));
    EXPECT_EQ(pages.selected, QList<int>{carousel->currentItemIndex()});
}

// A finger sliding down a list's index moves through the letters; the list is not dragged.
TEST(TouchRouterIndexTest, TheSectionIndexKeepsItsDrags) {
    class Letters : public kit::TableViewDataSource {
    public:
        int numberOfSections(kit::TableView*) override { return 26; }
        int numberOfRowsInSection(kit::TableView*, int) override { return 5; }
        kit::TableViewCell* cellForRowAtIndexPath(kit::TableView*, const kit::IndexPath&) override {
            return new kit::TableViewCell;
        }
        QStringList sectionIndexTitles(kit::TableView*) override {
            QStringList titles;
            for (char letter = 'A'; letter <= 'Z'; ++letter)
                titles << QString(QChar(letter));
            return titles;
        }
    } letters;
    kit::ManualClock clock;
    kit::Window window(QSize(375, 667));
    auto* table = new kit::TableView;
    table->setDataSource(&letters);
    window.setContent(table);
    window.show();
    table->reloadData();
    QWidget* index = table->sectionIndexView();
    const QPoint top = index->mapTo(&window, QPoint(index->width() / 2, index->height() / 2 - 150));
    support::Finger(&window).drag(top, top + QPoint(0, 200));
    clock.advance(1);
    EXPECT_GT(table->contentOffset().y(), 0);
    EXPECT_FALSE(table->isDragging());
}

// The finger's release stays with what it pressed: a view that appears under it in the meantime
// takes nothing of that press.
TEST(TouchRouterAppearingTest, AViewThatAppearsUnderAFingerTakesNoTapThatBeganBefore) {
    kit::ManualClock clock;
    kit::Window window(QSize(375, 667));
    auto* content = new QWidget;
    window.setContent(content);
    auto* first = new QPushButton(QStringLiteral("确认"), content);
    first->setGeometry(100, 300, 175, 50);
    window.show();
    int secondClicks = 0;
    QPointer<QPushButton> second;
    // The pressed button goes while the finger is down, and another comes in its place.
    QObject::connect(first, &QPushButton::pressed, content, [&] {
        first->hide();
        second = new QPushButton(QStringLiteral("完成"), content);
        second->setGeometry(first->geometry());
        QObject::connect(second, &QPushButton::clicked, [&] { ++secondClicks; });
        second->show();
    });
    support::Finger finger(&window);
    finger.tap(QPoint(187, 325));
    ASSERT_TRUE(second);
    EXPECT_EQ(secondClicks, 0);
    EXPECT_FALSE(second->isDown());
    finger.tap(QPoint(187, 325));
    EXPECT_EQ(secondClicks, 1);
}

} // namespace
