/*
 * Checks the HomeVerticalBtn layout inside a window: an icon above a caption, a badge label hidden
 * until asked for, a dot mode that stays once set, the caption colour and tap reporting. The
 * geometry values follow from the item's frame: a 75x60 item gets a 37-wide icon centred at the
 * top and a 30-high caption below it. The last test renders the badge on a black backdrop and
 * counts the light pixels to show the count text stays inside the 14-pixel circle.
 */
#include "ui/HomeVerticalBtn.h"
#include "kit/screens/Window.h"
#include "support/Harness.h"
#include "support/Pixels.h"

#include <QImage>
#include <QLabel>

#include <algorithm>
#include <cmath>

TEST(HomeVerticalBtnTest, IconOverCaptionWithAHiddenBadge) {
    kit::Window window(QSize(375, 667));
    HomeVerticalBtn item(QRect(0, 0, 75, 60), &window);
    EXPECT_EQ(item.imageView->geometry(), QRect(19, 2, 37, 30)); // 18.75 to 56.25, rounded
    EXPECT_EQ(item.textLabel->geometry(), QRect(0, 32, 75, 30));
    EXPECT_EQ(item.alerLabel->geometry(), QRect(55, 5, 14, 14));
    EXPECT_TRUE(item.alerLabel->isHidden());
    // The badge lies beneath the icon and the caption.
    EXPECT_EQ(item.children().indexOf(item.alerLabel), 0);
}

TEST(HomeVerticalBtnTest, BadgeShowsItsTitleWhenAskedTo) {
    kit::Window window(QSize(375, 667));
    HomeVerticalBtn item(QRect(0, 0, 75, 60), &window);
    item.setAlerTitle("3");
    // The title is set before the badge is shown, and showing it must keep that title.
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
    // Turning numbers off shrinks the badge to a 6x6 dot and blanks its text.
    item.setShowAlerNumber(false);
    EXPECT_EQ(item.alerLabel->geometry(), QRect(44, 5, 6, 6));
    EXPECT_EQ(item.alerLabel->text(), "");
    // Turning numbers back on restores neither the size nor the text; alerTitle still records the
    // latest title.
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
    // The window is shown first so the tap reaches a visible widget.
    support::tap(&item);
    EXPECT_EQ(taps, 1);
}

// However many digits a count has, the badge shows it inside its circle, and shows no cut
// number: more than 99 reads "99+".
TEST(HomeVerticalBtnTest, AHugeCountStaysInsideItsBadge) {
    kit::Window window(QSize(375, 667));
    // A black backdrop under the item gives the badge a known dark surround, so only the white
    // count text passes the green threshold below.
    QWidget dark(&window);
    dark.setGeometry(0, 0, 375, 100);
    QPalette black = dark.palette();
    black.setColor(QPalette::Window, Qt::black);
    dark.setPalette(black);
    dark.setAutoFillBackground(true);
    HomeVerticalBtn item(QRect(0, 0, 75, 60), &dark);
    item.setShowAlerLabel(true);
    window.show();
    // The counts run from a single digit to eighteen digits and to non-digit text, and each one is
    // checked for fit.
    for (const QString& count :
         {QStringLiteral("7"), QStringLiteral("12"), QStringLiteral("123456789012345678"),
          QStringLiteral("新消息新消息新消息")}) {
        SCOPED_TRACE(count.toStdString());
        item.setAlerTitle(count);
        EXPECT_EQ(item.alerTitle(), count);
        const QImage shot = support::grabShown(item.alerLabel);
        ASSERT_EQ(shot.size(), QSize(14, 14));
        int text = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                // The accent's green is 105, black's 0: lighter is the white text, even where a
                // small font covers a pixel only partly.
                if (shot.pixelColor(x, y).green() < 150)
                    continue;
                ++text;
                // Inside the circle, and not cut at the badge's edges.
                EXPECT_LE(std::hypot(x + 0.5 - 7, y + 0.5 - 7), 7.0) << x << ',' << y;
                EXPECT_TRUE(x > 0 && x < 13 && y > 0 && y < 13) << x << ',' << y;
            }
        }
        // More than three light pixels shows some text was drawn, so an empty badge cannot pass.
        EXPECT_GT(text, 3);
    }
    item.setAlerTitle(QStringLiteral("123456789012345678"));
    // The label shows the capped "99+" while alerTitle keeps the full string.
    EXPECT_EQ(item.alerLabel->text(), "99+");
}
