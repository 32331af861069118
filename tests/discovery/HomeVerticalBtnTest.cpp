/*
 * Checks HomeVerticalBtn's layout and behaviour. It lays out an icon above a caption, with a badge
 * beneath both. The badge can show a title or shrink to a dot, and the item reports taps through
 * its clicked signal.
 */
#include "discovery/HomeVerticalBtn.h"
#include "kit/Window.h"
#include "support/Harness.h"

#include <QLabel>

TEST(HomeVerticalBtnTest, IconOverCaptionWithAHiddenBadge) {
    kit::Window window(QSize(375, 667));
    HomeVerticalBtn item(QRect(0, 0, 75, 60), &window);
    EXPECT_EQ(item.imageView->geometry(), QRect(19, 2, 37, 30)); // 18.75 to 56.25, rounded
    // The caption starts at y 32, right under the icon's bottom edge (2 + 30), and spans the
    // item's full width.
    EXPECT_EQ(item.textLabel->geometry(), QRect(0, 32, 75, 30));
    // The badge's x is the item's width less 20: 75 − 20 = 55 here, and 64 − 20 = 44 in the dot
    // test below.
    EXPECT_EQ(item.alerLabel->geometry(), QRect(55, 5, 14, 14));
    EXPECT_TRUE(item.alerLabel->isHidden());
    // The badge lies beneath the icon and the caption.
    EXPECT_EQ(item.children().indexOf(item.alerLabel), 0);
}

TEST(HomeVerticalBtnTest, BadgeShowsItsTitleWhenAskedTo) {
    kit::Window window(QSize(375, 667));
    HomeVerticalBtn item(QRect(0, 0, 75, 60), &window);
    item.setAlerTitle("3");
    item.setShowAlerLabel(true);
    EXPECT_FALSE(item.alerLabel->isHidden());
    EXPECT_EQ(item.alerLabel->text(), "3");
    item.setShowAlerLabel(false);
    EXPECT_TRUE(item.alerLabel->isHidden());
}

TEST(HomeVerticalBtnTest, OnceADotAlwaysADot) {
    kit::Window window(QSize(320, 568));
    HomeVerticalBtn item(QRect(0, 0, 64, 60), &window);
    item.setAlerTitle("5");
    // Turning the number off shrinks the badge to a 6 by 6 dot at the same x, with its text
    // emptied.
    item.setShowAlerNumber(false);
    EXPECT_EQ(item.alerLabel->geometry(), QRect(44, 5, 6, 6));
    EXPECT_EQ(item.alerLabel->text(), "");
    // Switching the number back on does not undo the dot: the dot and empty text stay, though
    // alerTitle() still stores the newly set title.
    item.setShowAlerNumber(true);
    item.setAlerTitle("6");
    EXPECT_EQ(item.alerLabel->geometry(), QRect(44, 5, 6, 6));
    EXPECT_EQ(item.alerLabel->text(), "");
    EXPECT_EQ(item.alerTitle(), "6");
}

TEST(HomeVerticalBtnTest, CaptionTakesTheTextColourAndTapsAreReported) {
    kit::Window window(QSize(375, 667));
    HomeVerticalBtn item(QRect(0, 0, 75, 60), &window);
    item.setTextColor(Qt::black);
    EXPECT_EQ(item.textLabel->palette().color(QPalette::WindowText), QColor(Qt::black));
    int taps = 0;
    QObject::connect(&item, &HomeVerticalBtn::clicked, [&] { ++taps; });
    window.show();
    support::tap(&item);
    EXPECT_EQ(taps, 1);
}
