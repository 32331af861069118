#include "kit/drawing/QrCode.h"

#include <gtest/gtest.h>

using kit::QrCode;

namespace {

bool isBlack(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

// The 7x7 finder pattern: a dark ring, a light ring, a dark 3x3 centre.
void expectFinder(const QImage& modules, int left, int top) {
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
            const bool centre = x >= 2 && x <= 4 && y >= 2 && y <= 4;
            EXPECT_EQ(isBlack(modules, left + x, top + y), ring || centre)
                << "finder at " << left << "," << top << " module " << x << "," << y;
        }
    }
}

TEST(QrCodeTest, ModulesFormAVersionSizedSquareWithFinderPatterns) {
    // 11 digits in byte mode at level M fit version 1: 21 modules.
    const QImage modules = QrCode::modules(QStringLiteral("13800138000"));
    ASSERT_FALSE(modules.isNull());
    EXPECT_EQ(modules.width(), 21);
    EXPECT_EQ(modules.height(), 21);
    expectFinder(modules, 0, 0);
    expectFinder(modules, 14, 0);
    expectFinder(modules, 0, 14);
    // The dark module beside the lower-left finder that every code has.
    EXPECT_TRUE(isBlack(modules, 8, 13));

    // Longer (and multi-byte) texts need bigger versions: 4 modules more per version.
    const QImage longer = QrCode::modules(QString(100, QChar(u'码')));
    EXPECT_GT(longer.width(), 21);
    EXPECT_EQ((longer.width() - 17) % 4, 0);
}

TEST(QrCodeTest, ImageIsTheModulesScaledWithoutSmoothing) {
    const QString text = QStringLiteral("13800138000");
    const QImage modules = QrCode::modules(text);
    for (int width : {21, 210, 200, 333}) {
        const QImage image = QrCode::image(text, width);
        ASSERT_EQ(image.size(), QSize(width, width));
        for (int y = 0; y < width; ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Only pure black and white: no smoothing.
                ASSERT_TRUE(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255));
            }
        }
        // Every module's centre pixel has the module's colour.
        for (int my = 0; my < 21; ++my) {
            for (int mx = 0; mx < 21; ++mx) {
                const int x = (2 * mx + 1) * width / 42;
                const int y = (2 * my + 1) * width / 42;
                EXPECT_EQ(isBlack(image, x, y), isBlack(modules, mx, my));
            }
        }
    }
}

TEST(QrCodeTest, DifferentTextsGiveDifferentCodes) {
    EXPECT_NE(QrCode::modules(QStringLiteral("0")), QrCode::modules(QStringLiteral("1")));
}

TEST(QrCodeTest, NothingToDrawGivesANullImage) {
    EXPECT_TRUE(QrCode::image(QStringLiteral("0"), 0).isNull());
    EXPECT_TRUE(QrCode::image(QStringLiteral("0"), -5).isNull());
    EXPECT_TRUE(QrCode::image(QString(), 100).isNull());
    // Past the capacity of the largest version at level M.
    EXPECT_TRUE(QrCode::image(QString(3000, QChar(u'x')), 100).isNull());
}

} // namespace
