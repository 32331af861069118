#include "kit/text/ShrinkToFitLabel.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// The columns in which the label drew anything dark.
std::pair<int, int> inkColumns(QWidget& label) {
    const QImage image = label.grab().toImage();
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

TEST(ShrinkToFitLabelTest, shrinksALongTextToItsWidthAndKeepsAShortOne) {
    kit::ShrinkToFitLabel label(QStringLiteral("新疆维吾尔自治区"));
    QFont font = label.font();
    font.setPixelSize(20);
    label.setFont(font);
    label.setAlignment(Qt::AlignCenter);
    label.setStyleSheet(QStringLiteral("background: white; color: black;"));
    label.resize(100, 30);

    const QFont fitted = label.fittedFont();
    EXPECT_LT(fitted.pixelSize(), 20);
    EXPECT_GE(fitted.pixelSize(), 10);
    EXPECT_LE(QFontMetricsF(fitted).horizontalAdvance(label.text()), 100);
    const auto [left, right] = inkColumns(label);
    EXPECT_GE(left, 0);
    EXPECT_LT(right, 100);
    EXPECT_GT(right - left, 60); // shrunk, not cut short

    label.setText(QStringLiteral("北京市"));
    EXPECT_EQ(label.fittedFont().pixelSize(), 20);

    // Past the smallest size the text ends in an ellipsis inside the label.
    label.setText(QString(40, QChar(u'长')));
    EXPECT_EQ(label.fittedFont().pixelSize(), 10);
    EXPECT_LT(inkColumns(label).second, 100);

    // Without a smallest size the whole text always fits.
    label.setMinimumScaleFactor(0);
    const QFont whole = label.fittedFont();
    EXPECT_LT(whole.pixelSize(), 10);
    EXPECT_LE(QFontMetricsF(whole).horizontalAdvance(label.text()), 100);
}

} // namespace
