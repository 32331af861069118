#include "ui/Colors.h"
#include "ui/ImageHelpers.h"
#include "ui/Images.h"
#include "ui/TextHelpers.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct HexCase {
    QString text;
    QColor color;
};

void PrintTo(const HexCase& c, std::ostream* os) {
    *os << '"' << c.text.toStdString() << '"';
}

class HexColorTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexColorTest, ReadsSixDigitsWithOrWithoutHash) {
    const QColor got = ui::colorWithHexText(GetParam().text);
    EXPECT_EQ(got, GetParam().color)
        << GetParam().text.toStdString() << " -> " << got.name().toStdString();
    EXPECT_EQ(got.alpha(), 255);
}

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
    EXPECT_EQ(ui::secondaryTextColor(), QColor(175, 185, 193));
    EXPECT_EQ(ui::screenBackgroundColor(), QColor(237, 238, 234));
}

QPixmap picture(int w, int h) {
    QPixmap p(w, h);
    p.fill(Qt::red);
    return p;
}

TEST(ImageResize, ScalesDownToTheWidthNeverUp) {
    const QPixmap big = ui::imageResizeWithWidthScaleSize(picture(750, 500), QSizeF(320, 9999));
    EXPECT_NEAR(big.deviceIndependentSize().width(), 320, 0.01);
    EXPECT_NEAR(big.deviceIndependentSize().height(), 213.33, 0.7);

    const QPixmap small = picture(200, 100);
    EXPECT_EQ(ui::imageResizeWithWidthScaleSize(small, QSizeF(320, 0)).cacheKey(),
              small.cacheKey());
    // A view not yet laid out has no width: the picture is not shrunk to nothing.
    EXPECT_EQ(ui::imageResizeWithWidthScaleSize(small, QSizeF(0, 0)).cacheKey(), small.cacheKey());
}

TEST(ImageWithColor, FillsTheFrame) {
    const QImage line = ui::imageWithColor(Qt::blue, QRectF(0, 0, 320, 1)).toImage();
    EXPECT_EQ(line.deviceIndependentSize(), QSizeF(320, 1));
    EXPECT_EQ(line.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(line.pixelColor(line.width() - 1, 0), QColor(Qt::blue));

    // A frame away from the origin leaves the rest of the picture transparent.
    const QImage offset = ui::imageWithColor(Qt::blue, QRectF(5, 0, 10, 10)).toImage();
    EXPECT_EQ(offset.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(offset.pixelColor(int(offset.width() * 0.75), 5), QColor(Qt::blue));

    EXPECT_TRUE(ui::imageWithColor(Qt::blue).isNull());
}

TEST(ImageNamed, FindsBundledPicturesAndNothingElse) {
    for (const char* name :
         {"pic_1", "pic_2", "pic_4", "loading_error", "back_arrow", "tab_home", "tab_home_selected",
          "tab_news", "tab_news_selected", "tab_mine", "tab_mine_selected"})
        EXPECT_FALSE(ui::imageNamed(QString::fromLatin1(name)).isNull()) << name;
    EXPECT_TRUE(ui::imageNamed(QStringLiteral("no_such_picture")).isNull());
    EXPECT_TRUE(ui::imageNamed(QString()).isNull());
    EXPECT_TRUE(ui::imageNamed(QStringLiteral("../config/defaults")).isNull());
}

TEST(TextMeasure, WrapsToTheWidthAndStopsAtTheHeight) {
    QFont font;
    font.setPixelSize(14);
    const QFontMetricsF metrics(font);
    const QString text =
        QStringLiteral("商家评论商家评论商家评论商家评论商家评论商家评论商家评论商家评论");
    const QSizeF one = ui::boundingRectWithSize(QStringLiteral("短"), QSizeF(200, 1000), font);
    EXPECT_GT(one.width(), 0);
    EXPECT_LT(one.width(), 30);
    const QSizeF many = ui::boundingRectWithSize(text, QSizeF(100, 1000), font);
    EXPECT_LE(many.width(), 100);
    EXPECT_GE(many.height(), one.height() * 3);
    const QSizeF cut = ui::boundingRectWithSize(text, QSizeF(100, one.height() * 2), font);
    EXPECT_DOUBLE_EQ(cut.height(), one.height() * 2);
    EXPECT_EQ(ui::boundingRectWithSize(QString(), QSizeF(100, 100), font), QSizeF(0, 0));
}

} // namespace
