/*
 * Checks the area picker's three side-by-side tables inside a 375×667 parent. Below a 70-point
 * top, the first two tables start at half width with the third off the right edge. Tapping a row
 * of the second table narrows all three to thirds, and the close button hides the view.
 */
#include "discovery/home/SelectAreaView.h"
#include "discovery/home/AreaTableViewCell.h"
#include "support/Harness.h"

#include <QLabel>
#include <QPushButton>

TEST(SelectAreaViewTest, HalfWideTablesUntilARowIsTappedThenThirds) {
    QWidget screen;
    screen.resize(375, 667);
    auto* area = new SelectAreaView(QRect(0, 0, 375, 667), &screen);
    screen.show();
    // 187 + a 1-point gap + 187 fills 375; the third table waits at 376, just off screen.
    EXPECT_EQ(area->firsttableview()->geometry(), QRect(0, 70, 187, 597));
    EXPECT_EQ(area->secondtableview()->geometry(), QRect(188, 70, 187, 597));
    EXPECT_EQ(area->thirdtableview()->x(), 376);
    // Ten rows of 44 points in the first table.
    EXPECT_EQ(area->firsttableview()->numberOfRowsInSection(0), 10);
    EXPECT_EQ(area->firsttableview()->rectForRowAtIndexPath({0, 9}).height(), 44);

    auto* row =
        qobject_cast<AreaTableViewCell*>(area->secondtableview()->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->area_label->text(), "");
    support::tap(row);
    // Thirds of 124 with 1-point gaps: x = 0, 125, 250.
    EXPECT_EQ(area->firsttableview()->geometry(), QRect(0, 70, 124, 597));
    EXPECT_EQ(area->secondtableview()->x(), 125);
    EXPECT_EQ(area->thirdtableview()->x(), 250);

    support::tap(area->delet_btn);
    EXPECT_FALSE(area->isVisible());
}
