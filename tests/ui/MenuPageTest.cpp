/*
 * Tests MenuPage through a two-row subclass that records every row index it is asked to build a
 * screen for. Both tests tap the centre of the second row in a 375x667 window and then check two
 * things: whether a screen was asked for, and that no row stays selected. The first page hangs
 * directly off the window and must ask for nothing. The second sits under a navigation
 * controller's root and must push exactly one screen.
 */
#include "ui/MenuPage.h"

#include "kit/screens/NavigationController.h"
#include "kit/screens/Window.h"
#include "support/Harness.h"

#include <QTest>

namespace {

// A menu page of two rows that counts the screens it is asked for.
class TwoRows : public MenuPage {
public:
    explicit TwoRows(QWidget* parent)
        : MenuPage(QStringLiteral("twoRows"), QStringLiteral("twoRowsTable"), parent) {
        // Filling the rows in the constructor means the two entries exist as soon as the page is
        // made, which the first test checks right after construction.
        updataInfo();
    }
    void updataInfo() override {
        setRows({row(QStringLiteral("一"), QStringLiteral("icon_invite"), QStringLiteral("3")),
                 row(QStringLiteral("二"), QStringLiteral("icon_invite"), QStringLiteral("0"))});
    }
    // Indices passed to screenForRow, in call order; an empty list means no tap got as far as
    // asking for a screen.
    QList<int> asked;

protected:
    // Records the index before returning a new, empty controller, so a test can tell from asked
    // alone whether and for which row a screen was requested.
    kit::ViewController* screenForRow(int index) override {
        asked << index;
        return new kit::ViewController;
    }
};

} // namespace

class MenuPageTest : public support::ClockTest {};

// A page that is on no navigation stack (still being set up, or its tab gone) opens nothing and
// makes no screen that would be left without an owner.
TEST_F(MenuPageTest, ATapOffAnyStackMakesNoScreenAndLeavesNoRowChosen) {
    kit::Window window(QSize(375, 667));
    auto* page = new TwoRows(&window);
    page->setGeometry(0, 100, 375, 300);
    window.show();
    EXPECT_EQ(page->objectName(), "twoRows");
    EXPECT_EQ(page->tableView()->objectName(), "twoRowsTable");
    // The table fills the page: a 375x300 page gives a table at the page's own origin with the
    // same size.
    EXPECT_EQ(page->tableView()->geometry(), QRect(0, 0, 375, 300));
    ASSERT_EQ(page->datasouceArray().size(), 2);
    EXPECT_EQ(page->datasouceArray()[0]->count, "3");

    // Section 0, row 1 is the second row; with 66-point rows it spans 66 to 132 in the table, so
    // the tap lands at y 99.
    const QRectF rect = page->tableView()->rectForRowAtIndexPath({0, 1});
    EXPECT_EQ(rect.height(), 66);
    QTest::mouseClick(page->tableView()->viewport(), Qt::LeftButton, {}, rect.center().toPoint());
    // Runs whatever the tap queued on the test clock before the assertions look for a request or a
    // selection.
    clock->flush();
    EXPECT_TRUE(page->asked.isEmpty());
    EXPECT_FALSE(page->tableView()->indexPathForSelectedRow().isValid());
}

TEST_F(MenuPageTest, ATapPushesTheScreenOfItsRowAndLeavesNoRowChosen) {
    kit::Window window(QSize(375, 667));
    auto* root = new kit::ViewController;
    auto* navigation = new kit::NavigationController(root);
    window.setContent(navigation);
    // The page is a child of the navigation's root view, so the page is on that stack and a push
    // from it goes onto navigation.
    auto* page = new TwoRows(root);
    page->setGeometry(0, 100, 375, 300);
    window.show();
    clock->flush();

    const QRectF rect = page->tableView()->rectForRowAtIndexPath({0, 1});
    QTest::mouseClick(page->tableView()->viewport(), Qt::LeftButton, {}, rect.center().toPoint());
    // Half a second of test clock lets the push and the deselection that follow the tap finish.
    advance(0.5);
    EXPECT_EQ(page->asked, QList<int>{1});
    // The root plus the one screen built for row 1.
    EXPECT_EQ(navigation->viewControllers().size(), 2);
    EXPECT_FALSE(page->tableView()->indexPathForSelectedRow().isValid());
}
