/*
 * Checks app::writeScreenshot: a PNG it writes reads back equal pixel for pixel, and with or
 * without an alpha channel as the source had it, for several heights and three 32-bit formats. A
 * failed write must return false, fill the error text and leave no file behind.
 */
#include "app/ScreenshotFile.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Draws a 37-pixel-wide test picture: the left 20 columns opaque, the top half of the right 17
// columns half transparent, and a diagonal line across it. With height 1, height / 2 is 0, so the
// translucent rectangle is empty and only opaque pixels are compared.
QImage pattern(QImage::Format format, int height = 23) {
    QImage image(37, height, format);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(0, 0, 20, height, QColor(250, 80, 20));
    painter.fillRect(20, 0, 17, height / 2, QColor(10, 200, 120, 128));
    painter.setPen(QColor(30, 30, 240));
    painter.drawLine(0, height - 1, 36, 0);
    return image;
}

TEST(ScreenshotFileTest, WritesAPngThatReadsBackPixelForPixel) {
    QTemporaryDir dir;
    // Tall pictures are compressed in bands on several threads, laid end to end in one stream.
    for (const int height : {1, 23, 200, 701})
        for (const QImage::Format format :
             {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32}) {
            const QImage image = pattern(format, height);
            const QString path =
                dir.filePath(QStringLiteral("shot-%1-%2.png").arg(int(format)).arg(height));
            QString error;
            ASSERT_TRUE(app::writeScreenshot(image, path, &error)) << error.toStdString();
            QImage read(path, "PNG");
            ASSERT_FALSE(read.isNull()) << int(format) << " " << height;
            EXPECT_EQ(read.hasAlphaChannel(), image.hasAlphaChannel()) << int(format);
            // Both sides are converted to ARGB32 first, so a different format chosen by the PNG
            // reader does not count as a mismatch.
            EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32),
                      image.convertToFormat(QImage::Format_ARGB32))
                << int(format) << " " << height;
        }
}

TEST(ScreenshotFileTest, AFailureIsSaidAndLeavesNoFile) {
    QTemporaryDir dir;
    QString error;
    // The folders on this path do not exist; the write must fail rather than create them.
    const QString missingFolder = dir.filePath(QStringLiteral("no/such/folder/shot.png"));
    EXPECT_FALSE(app::writeScreenshot(pattern(QImage::Format_RGB32), missingFolder, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(missingFolder));

    error.clear();
    const QString nothing = dir.filePath(QStringLiteral("empty.png"));
    // A null image must be refused with a message and no empty file written.
    EXPECT_FALSE(app::writeScreenshot(QImage(), nothing, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(nothing));
}

} // namespace
