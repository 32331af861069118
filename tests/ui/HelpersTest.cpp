/*
 * Checks the UI helper functions against fixed inputs: hex colour parsing, the app palette and its
 * contrast on the backgrounds it is drawn on, pixmap resizing and filling, bundled picture lookup,
 * text measuring, size-limited recompression and orientation correction. Most tests build their
 * pictures in code, either a solid red pixmap or seeded noise, so the expected sizes and pixel
 * positions can be worked out by hand. The noise gives every pixel a different value from its
 * neighbours, so a lossy copy shows up clearly in meanDifference.
 */
#include "support/Contrast.h"
#include "ui/Colors.h"
#include "ui/ImageHelpers.h"
#include "ui/Images.h"
#include "ui/TextHelpers.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace {

// One row of the hex table: the text handed to colorWithHexText and the colour it must yield.
struct HexCase {
    QString text;
    QColor color;
};

// Lets gtest name a failing parameter by its text rather than printing the struct's raw bytes.
void PrintTo(const HexCase& c, std::ostream* os) {
    *os << '"' << c.text.toStdString() << '"';
}

class HexColorTest : public ::testing::TestWithParam<HexCase> {};

// Every case, including the malformed ones, must yield a fully opaque colour.
TEST_P(HexColorTest, ReadsSixDigitsWithOrWithoutHash) {
    const QColor got = ui::colorWithHexText(GetParam().text);
    EXPECT_EQ(got, GetParam().color)
        << GetParam().text.toStdString() << " -> " << got.name().toStdString();
    EXPECT_EQ(got.alpha(), 255);
}

// Upper- and lower-case digits read alike, with or without a hash; text that is not hex, empty
// text or a lone hash all give black; the short "ff" is read as a number that lands wholly in the
// blue channel.
INSTANTIATE_TEST_SUITE_P(
    Table, HexColorTest,
    ::testing::Values(HexCase{QStringLiteral("#5a5a5a"), QColor(90, 90, 90)},
                      HexCase{QStringLiteral("afb9c1"), QColor(175, 185, 193)},
                      HexCase{QStringLiteral("007aff"), QColor(0, 122, 255)},
                      HexCase{QStringLiteral("#AFB9C1"), QColor(175, 185, 193)},
                      HexCase{QStringLiteral("#cfdbe4"), QColor(207, 219, 228)},
                      HexCase{QStringLiteral("zzzzzz"), QColor(0, 0, 0)},
                      HexCase{QStringLiteral(""), QColor(0, 0, 0)},
                      HexCase{QStringLiteral("#"), QColor(0, 0, 0)},
                      HexCase{QStringLiteral("ff"), QColor(0, 0, 255)}));

TEST(Palette, HasTheAppColours) {
    EXPECT_EQ(ui::whitegrayColor(), QColor(221, 221, 221));
    EXPECT_EQ(ui::accentColor(), QColor(246, 105, 74));
    EXPECT_EQ(ui::textColor(), QColor(90, 90, 90));
    EXPECT_EQ(ui::secondaryTextColor(), QColor(125, 135, 144));
    EXPECT_EQ(ui::screenBackgroundColor(), QColor(237, 238, 234));
}

// Text that tells something reads at 3:1 at least on what the screens draw it on.
TEST(Palette, TextColoursReadOnTheBackgroundsTheyAreDrawnOn) {
    struct Case {
        const char* name;
        QColor text;
        QColor background;
    };
    const QColor white(Qt::white);
    for (const Case& c : {
             Case{"secondary text on white", ui::secondaryTextColor(), white},
             Case{"secondary text on the screen", ui::secondaryTextColor(),
                  ui::screenBackgroundColor()},
             Case{"secondary text on the city list", ui::secondaryTextColor(),
                  ui::groupBackgroundColor()},
             Case{"list placeholder on the screen", ui::placeholderTextColor(),
                  ui::screenBackgroundColor()},
             Case{"list placeholder on white", ui::placeholderTextColor(), white},
             Case{"a failed state on white", ui::warningColor(), white},
             Case{"grey on the city list", ui::grayColor(), ui::groupBackgroundColor()},
         }) {
        // c.name tells which pairing fell below the 3.0 floor.
        EXPECT_GE(support::contrastRatio(c.text, c.background), 3.0) << c.name;
    }
}

// A solid red pixmap; only its size matters to the resize tests.
QPixmap picture(int w, int h) {
    QPixmap p(w, h);
    p.fill(Qt::red);
    return p;
}

TEST(ImageResize, ScalesDownToTheWidthNeverUp) {
    // 750x500 fitted to width 320 keeps its aspect: 500 * 320 / 750 = 213.33 high, and the 9999
    // height bound never comes into play.
    const QPixmap big = ui::imageResizeWithWidthScaleSize(picture(750, 500), QSizeF(320, 9999));
    EXPECT_NEAR(big.deviceIndependentSize().width(), 320, 0.01);
    EXPECT_NEAR(big.deviceIndependentSize().height(), 213.33, 0.7);

    // Equal cache keys show the very same pixmap came back, not a rescaled copy, for a picture
    // narrower than the target width.
    const QPixmap small = picture(200, 100);
    EXPECT_EQ(ui::imageResizeWithWidthScaleSize(small, QSizeF(320, 0)).cacheKey(),
              small.cacheKey());
    // A view not yet laid out has no width: the picture is not shrunk to nothing.
    EXPECT_EQ(ui::imageResizeWithWidthScaleSize(small, QSizeF(0, 0)).cacheKey(), small.cacheKey());
}

TEST(ImageWithColor, FillsTheFrame) {
    // A one-pixel-high line is checked at both ends, so the fill must span the whole width.
    const QImage line = ui::imageWithColor(Qt::blue, QRectF(0, 0, 320, 1)).toImage();
    EXPECT_EQ(line.deviceIndependentSize(), QSizeF(320, 1));
    EXPECT_EQ(line.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(line.pixelColor(line.width() - 1, 0), QColor(Qt::blue));

    // A frame away from the origin leaves the rest of the picture transparent.
    const QImage offset = ui::imageWithColor(Qt::blue, QRectF(5, 0, 10, 10)).toImage();
    EXPECT_EQ(offset.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(offset.pixelColor(int(offset.width() * 0.75), 5), QColor(Qt::blue));

    // With no frame given, the result is a null pixmap rather than an empty painted one.
    EXPECT_TRUE(ui::imageWithColor(Qt::blue).isNull());
}

TEST(ImageNamed, FindsBundledPicturesAndNothingElse) {
    // Every name the screens load must resolve to a bundled picture.
    for (const char* name :
         {"pic_1", "pic_2", "pic_4", "loading_error", "back_arrow", "tab_home", "tab_home_selected",
          "tab_news", "tab_news_selected", "tab_mine", "tab_mine_selected"})
        EXPECT_FALSE(ui::imageNamed(QString::fromLatin1(name)).isNull()) << name;
    EXPECT_TRUE(ui::imageNamed(QStringLiteral("no_such_picture")).isNull());
    EXPECT_TRUE(ui::imageNamed(QString()).isNull());
    // A relative path that climbs out of the picture folder finds nothing, so a name cannot reach
    // other files.
    EXPECT_TRUE(ui::imageNamed(QStringLiteral("../config/defaults")).isNull());
}

TEST(TextMeasure, WrapsToTheWidthAndStopsAtTheHeight) {
    QFont font;
    font.setPixelSize(14);
    const QFontMetricsF metrics(font);
    // At pixel size 14 this text is far wider than 100, so it has to wrap over several lines.
    const QString text =
        QStringLiteral("商家评论商家评论商家评论商家评论商家评论商家评论商家评论商家评论");
    // A single glyph gives the height of one line, the unit the later checks compare against.
    const QSizeF one = ui::boundingRectWithSize(QStringLiteral("短"), QSizeF(200, 1000), font);
    EXPECT_GT(one.width(), 0);
    EXPECT_LT(one.width(), 30);
    const QSizeF many = ui::boundingRectWithSize(text, QSizeF(100, 1000), font);
    EXPECT_LE(many.width(), 100);
    EXPECT_GE(many.height(), one.height() * 3);
    // With the height capped at two lines, the result is clipped to exactly that bound, not to the
    // text's full height.
    const QSizeF cut = ui::boundingRectWithSize(text, QSizeF(100, one.height() * 2), font);
    EXPECT_DOUBLE_EQ(cut.height(), one.height() * 2);
    // Empty text measures as nothing at all, not as one empty line.
    EXPECT_EQ(ui::boundingRectWithSize(QString(), QSizeF(100, 100), font), QSizeF(0, 0));
}

} // namespace

namespace {

// Each pixel takes the next value of a fixed-seed linear congruential sequence, with the top byte
// forced on so it is opaque; the same picture comes out on every run.
QPixmap noise(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, seed | 0xff000000u);
        }
    return QPixmap::fromImage(image);
}

// The mean difference per channel between two pictures of one size.
double meanDifference(const QImage& a, const QImage& b) {
    // b is read at a's coordinates, so it must be at least as large as a; the result is on the 0
    // to 255 channel scale.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                   std::abs(p.blue() - q.blue());
        }
    return sum / (3.0 * a.width() * a.height());
}

} // namespace

TEST(LessThanFrameSize, FitsTheWidthThenTheHeightAndRecompressesPastTheLimit) {
    const QPixmap wide = noise(400, 300);
    // Scaled to the width 200 it is 150 high, more than 100: the height decides.
    const QPixmap roomy = ui::lessThanFrameSize(wide, 1'000'000'000, QSizeF(200, 100));
    EXPECT_NEAR(roomy.deviceIndependentSize().width(), 133.33, 1);
    EXPECT_NEAR(roomy.deviceIndependentSize().height(), 100, 0.5);
    // Within the limit it is the fitted picture itself; past it, a lossy copy of it.
    const QPixmap squeezed = ui::lessThanFrameSize(wide, 4000, QSizeF(200, 100));
    ASSERT_EQ(squeezed.size(), roomy.size());
    EXPECT_GT(meanDifference(squeezed.toImage(), roomy.toImage()), 20);
    // imageWithSize gives the same fitted size and a lossy copy as well.
    const QPixmap least = ui::imageWithSize(wide, QSizeF(200, 100));
    EXPECT_EQ(least.size(), roomy.size());
    EXPECT_GT(meanDifference(least.toImage(), roomy.toImage()), 20);

    // A picture no wider than the width keeps its size, even when it is taller.
    const QPixmap narrow = noise(100, 300);
    // 100 wide is within 200, so nothing is scaled even though 300 exceeds the height of 100: only
    // a picture wider than the frame gets fitted.
    EXPECT_EQ(ui::lessThanFrameSize(narrow, 1'000'000'000, QSizeF(200, 100)).size(),
              QSize(100, 300));
    EXPECT_EQ(ui::imageWithSize(narrow, QSizeF(200, 100)).size(), QSize(100, 300));
}

// One expected result: the size after correction and where the two marker pixels end up.
struct OrientationCase {
    ui::ImageOrientation orientation;
    QSize size;
    QPoint red;   // where the stored top-left pixel ends
    QPoint green; // where the stored top-right pixel ends
};

TEST(FixOrientation, TurnsEachStoredOrientationUpright) {
    // A 3x2 picture with distinct top corners, red at the left and green at the right with white
    // elsewhere, tells every rotation and mirror apart.
    QImage stored(3, 2, QImage::Format_RGB32);
    stored.fill(Qt::white);
    stored.setPixelColor(0, 0, Qt::red);
    stored.setPixelColor(2, 0, Qt::green);
    using O = ui::ImageOrientation;
    // Quarter-turn orientations swap the size to 2x3; for example, Right moves red to (1,0) and
    // green to (1,2).
    const std::vector<OrientationCase> cases = {
        {O::Up, {3, 2}, {0, 0}, {2, 0}},
        {O::UpMirrored, {3, 2}, {2, 0}, {0, 0}},
        {O::Down, {3, 2}, {2, 1}, {0, 1}},
        {O::DownMirrored, {3, 2}, {0, 1}, {2, 1}},
        {O::LeftMirrored, {2, 3}, {0, 0}, {0, 2}},
        {O::Right, {2, 3}, {1, 0}, {1, 2}},
        {O::RightMirrored, {2, 3}, {1, 2}, {1, 0}},
        {O::Left, {2, 3}, {0, 2}, {0, 0}},
    };
    for (const OrientationCase& c : cases) {
        SCOPED_TRACE(int(c.orientation));
        const QImage upright = ui::fixOrientation(stored, c.orientation);
        ASSERT_EQ(upright.size(), c.size);
        EXPECT_EQ(upright.pixelColor(c.red), QColor(Qt::red));
        EXPECT_EQ(upright.pixelColor(c.green), QColor(Qt::green));
    }
}
