/*
 * Tests the grade ladder: the static helpers of GradeTableViewCell that map points to a band with
 * its limits, icons and colour, read points from text, and size the progress bar and ladder steps,
 * then the grade screen opened with given points. The static tests walk tables of inputs and
 * expected outputs. The screen tests set the session's points text, push MyGradeViewController and
 * take its first cell. They then advance the clock past the bar animation before checking widths,
 * label texts and pixel colours.
 */
#include "AccountFixture.h"

#include "account/grade/GradeTableViewCell.h"
#include "account/grade/GradeView.h"
#include "account/grade/MyGradeViewController.h"
#include "ui/Colors.h"
#include "ui/RoundedBox.h"

#include <QLabel>

namespace {

TEST(GradeBandsTest, PointsGiveTheirBandLimitsIconsAndColour) {
    struct Case {
        qint64 points;
        int band;
        QString start, end, startIcon, endIcon, color;
    };
    // A band's upper limit belongs to it: 1000 is still band 2 and 1001 starts band 3. Points
    // above 160000, negative points and the qint64 maximum all land in band 9, which starts at
    // 80001 with no end label, no end icon and colour #ff0000.
    const Case cases[] = {
        {0, 1, "0", "1", "icon_v0", "icon_v1", "#ffe44c"},
        {1, 2, "1", "1000", "icon_v1", "icon_v2", "#ffdb4c"},
        {1000, 2, "1", "1000", "icon_v1", "icon_v2", "#ffdb4c"},
        {1001, 3, "1001", "5000", "icon_v2", "icon_v3", "#ffcc4c"},
        {10000, 4, "5001", "10000", "icon_v3", "icon_v4", "#ffbb4c"},
        {20000, 5, "10001", "20000", "icon_v4", "icon_v5", "#ffa64c"},
        {40000, 6, "20001", "40000", "icon_v5", "icon_v6", "#ff8e4c"},
        {40001, 7, "40001", "80000", "icon_v6", "icon_v7", "#f77352"},
        {100000, 8, "80001", "160000", "icon_v7", "icon_v8", "#e54552"},
        {160000, 8, "80001", "160000", "icon_v7", "icon_v8", "#e54552"},
        {160001, 9, "80001", "", "icon_v8", "", "#ff0000"},
        {-5, 9, "80001", "", "icon_v8", "", "#ff0000"},
        {std::numeric_limits<qint64>::max(), 9, "80001", "", "icon_v8", "", "#ff0000"},
    };
    for (const Case& c : cases) {
        const GradeTableViewCell::Band band = GradeTableViewCell::bandOf(c.points);
        // chargeGrade and bandOf must agree on the band number for the same points.
        EXPECT_EQ(GradeTableViewCell::chargeGrade(c.points), c.band) << c.points;
        EXPECT_EQ(band.band, c.band) << c.points;
        EXPECT_EQ(band.startLabel, c.start) << c.points;
        EXPECT_EQ(band.endLabel, c.end) << c.points;
        EXPECT_EQ(band.startIcon, c.startIcon) << c.points;
        EXPECT_EQ(band.endIcon, c.endIcon) << c.points;
        EXPECT_EQ(GradeTableViewCell::interViewColor(c.points), ui::colorWithHexText(c.color))
            << c.points;
    }
}

TEST(GradeBandsTest, PointsAreTheLeadingWholeNumberOfTheText) {
    EXPECT_EQ(GradeTableViewCell::pointsOf("1280"), 1280);
    // Only the leading digits are read, so the unit after them is dropped; text with no leading
    // number gives 0, and a leading minus sign is kept.
    EXPECT_EQ(GradeTableViewCell::pointsOf("12积分"), 12);
    EXPECT_EQ(GradeTableViewCell::pointsOf("abc"), 0);
    EXPECT_EQ(GradeTableViewCell::pointsOf(""), 0);
    EXPECT_EQ(GradeTableViewCell::pointsOf("-3"), -3);
}

TEST(GradeBandsTest, TheBarIsMeasuredFromZeroAndStaysOnItsTrack) {
    struct Case {
        qint64 points;
        QString end;
        qreal expected;
    };
    // The bar is points over the band end times the track, clamped to the track: 500 of 1000 on
    // 200 gives 100, 1001 of 5000 gives 40.04, and 200000 of 160000 is clamped to 200. Negative
    // points, or an end that is empty, zero, negative or not a number, give 0.
    const Case cases[] = {
        {0, "1", 0},
        {500, "1000", 100},
        {1000, "1000", 200},
        {1001, "5000", 40.04},
        {3000, "5000", 120},
        {100000, "160000", 125},
        {200000, "160000", 200},
        {-40, "160000", 0},
        {500, "", 0},
        {500, "0", 0},
        {500, "-10", 0},
        {500, "abc", 0},
        {std::numeric_limits<qint64>::max(), "1", 200},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GradeTableViewCell::barLength(c.points, c.end, 200), c.expected, 1e-9)
            << c.points << " / " << c.end.toStdString();
    // A zero-length track gives a zero bar whatever the points.
    EXPECT_EQ(GradeTableViewCell::barLength(500, "1000", 0), 0);
}

TEST(GradeBandsTest, LadderStepsShareTheScreenWidth) {
    // At 320 wide each step is 30 times its number. The 375 values are the lengths expected there,
    // and a 40-wide screen leaves step 8 at 0.
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(GradeTableViewCell::stepLength(n, 320), 30 * n);
    const int at375[] = {36, 73, 110, 147, 184, 221, 258, 295};
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(GradeTableViewCell::stepLength(n, 375), at375[n - 1]);
    EXPECT_EQ(GradeTableViewCell::stepLength(8, 40), 0);
}

class GradeScreenTest : public AccountFixture {
protected:
    // The points are stored in the session before the push so the new screen starts with them; the
    // result is null if row 0 is not a GradeTableViewCell.
    GradeTableViewCell* open(const QString& integral) {
        session()->setIntegral(integral);
        screen = push(new MyGradeViewController);
        auto* cell = qobject_cast<GradeTableViewCell*>(
            screen->tableView()->cellForRowAtIndexPath(kit::IndexPath{0, 0}));
        return cell;
    }
    MyGradeViewController* screen = nullptr;
};

TEST_F(GradeScreenTest, BarGrowsToThePointsWithThePointerOnItsEnd) {
    GradeTableViewCell* cell = open("500");
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(isShown("我的等级"));
    EXPECT_EQ(cell->interLabel->text(), "500积分");
    EXPECT_EQ(cell->start_grade_label->text(), "1");
    EXPECT_EQ(cell->stop_grade_label->text(), "1000");
    const int track = cell->grade_super_view->width();
    ASSERT_GT(track, 100);
    // kBarMs is in milliseconds, so it is turned into seconds and a tenth more is added so the bar
    // has reached its final width.
    advance(GradeTableViewCell::kBarMs / 1000.0 + 0.1);
    RoundedBox* bar = cell->progressBar();
    // 500 of 1000 points fills half the track, and the pointer's centre sits over the bar's end
    // within two pixels.
    EXPECT_NEAR(bar->width(), track / 2.0, 1);
    const int pointerCentre = cell->interView->geometry().center().x();
    EXPECT_NEAR(pointerCentre, cell->grade_super_view->x() + track / 2, 2);
    // Band 2's colour #ffdb4c fills the bar, sampled at its middle three pixels down.
    EXPECT_EQ(pixel(bar, QPoint(bar->width() / 2, 3)), ui::colorWithHexText("#ffdb4c"));

    // The ladder's steps have grown to their shares of the screen.
    const int at375[] = {36, 73, 110, 147, 184, 221, 258, 295};
    for (int n = 1; n <= 8; ++n) {
        GradeView* step = cell->gradeViews.at(n - 1);
        EXPECT_EQ(step->showGradeView()->width(), at375[n - 1]);
        EXPECT_EQ(step->label()->text(), GradeTableViewCell::ladder().at(n - 1).range);
    }
    // The last step is sampled 4 pixels in from its right end, where band 8's colour #e54552
    // shows.
    const QWidget* lastStep = cell->gradeViews.at(7)->showGradeView();
    EXPECT_EQ(pixel(cell->gradeViews.at(7)->showGradeView(), QPoint(lastStep->width() - 4, 3)),
              ui::colorWithHexText("#e54552"));
}

TEST_F(GradeScreenTest, PointsTextWithoutNumberIsBandOneShownAsItIs) {
    // Text with no leading number counts as 0 points, band 1 from 0 to 1, yet the label shows the
    // text as given with the unit appended.
    GradeTableViewCell* cell = open("很多");
    ASSERT_NE(cell, nullptr);
    advance(2);
    EXPECT_EQ(cell->interLabel->text(), "很多积分");
    EXPECT_EQ(cell->start_grade_label->text(), "0");
    EXPECT_EQ(cell->stop_grade_label->text(), "1");
    EXPECT_EQ(cell->progressBar()->width(), 0);
    // The pointer stays inside its panel at the start of the track.
    EXPECT_GE(cell->interView->x(), 0);
}

TEST_F(GradeScreenTest, AboveTheLadderTheBarFillsItsTrackWithoutEndLabel) {
    // Far above 160000 falls in the top band: its end label and end marker are hidden, the bar
    // fills the whole track, and the pointer must stay inside its panel.
    GradeTableViewCell* cell = open("999999999999");
    ASSERT_NE(cell, nullptr);
    advance(2);
    EXPECT_TRUE(cell->stop_grade_label->isHidden());
    EXPECT_TRUE(cell->stopGrade->isHidden());
    EXPECT_EQ(cell->start_grade_label->text(), "80001");
    EXPECT_EQ(cell->progressBar()->width(), cell->grade_super_view->width());
    EXPECT_LE(cell->interView->geometry().right(), cell->show_inter_view->width());
}

} // namespace
