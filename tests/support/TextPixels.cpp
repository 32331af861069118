#include "support/TextPixels.h"

#include "support/Pixels.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace support {

namespace {

// Pixels that differ from the background by more than a faint edge of a glyph.
int inkOf(const QImage& image, QRgb background) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int difference = std::max({std::abs(qRed(pixel) - qRed(background)),
                                             std::abs(qGreen(pixel) - qGreen(background)),
                                             std::abs(qBlue(pixel) - qBlue(background))});
            if (difference > 40)
                ++ink;
        }
    return ink;
}

} // namespace

::testing::AssertionResult showsWholeText(QLabel* label) {
    label->ensurePolished();
    const QImage shown = grabShown(label);
    if (shown.isNull())
        return ::testing::AssertionFailure() << "the label is not shown";
    const QRgb background = shown.pixel(0, 0);
    const int inkShown = inkOf(shown, background);

    QString text = label->text();
    text.replace(u'\n', u' ');
    const QFont font(label->font(), label);
    const QFontMetricsF metrics(font);
    QImage line(int(std::ceil(metrics.horizontalAdvance(text))) + 20,
                int(std::ceil(metrics.height())) * 3, QImage::Format_RGB32);
    line.fill(background);
    {
        QPainter painter(&line);
        painter.setFont(font);
        painter.setPen(label->palette().color(label->foregroundRole()));
        painter.drawText(QPointF(10, metrics.height() + metrics.ascent()), text);
    }
    const int inkWhole = inkOf(line, background);
    if (inkWhole == 0)
        return ::testing::AssertionFailure() << "the text has no ink";
    // Glyphs land on other fractions of a pixel on other lines: a little either way, which
    // counts for more in a short text.
    if (std::abs(inkShown - inkWhole) > std::max(40, inkWhole * 3 / 100))
        return ::testing::AssertionFailure()
               << "the label shows " << inkShown << " pixels of ink of the text's " << inkWhole;
    return ::testing::AssertionSuccess();
}

QList<QString> textsToMeasure(qreal width, const QFont& font) {
    QList<QString> texts;
    QString run;
    while (run.size() < 122)
        run += QStringLiteral("0123456789abcdefghij");
    texts << run.left(122);
    texts << QStringLiteral("这家店的牛肉面很好吃, the beef noodles were great! 服务也很周到, "
                            "friendly service and fair prices 价格公道, 下次还来 OK")
                 .repeated(3);
    texts << QStringLiteral("好吃😀👍 味道不错🍜🍜 推荐🙂").repeated(4);
    texts << QStringLiteral("第一行\n第二行\n\n第四行");
    const int perLine = std::max(1, int(width / QFontMetricsF(font).horizontalAdvance(u'好')));
    for (int lines = 1; lines <= 10; ++lines)
        texts << QString(perLine * lines, u'好');
    return texts;
}

} // namespace support
