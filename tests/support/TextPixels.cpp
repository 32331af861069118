#include "support/TextPixels.h"

#include "kit/text/ShrinkToFitLabel.h"
#include "support/Pixels.h"
#include "ui/WrappingLabel.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace support {

namespace {

// How far a pixel is from the background beneath it, 0 to 255.
int difference(QRgb pixel, QRgb background) {
    return std::max({std::abs(qRed(pixel) - qRed(background)),
                     std::abs(qGreen(pixel) - qGreen(background)),
                     std::abs(qBlue(pixel) - qBlue(background))});
}

// The ink of a text: how far its pixels are from the background, summed. Unlike a count of dark
// pixels, the sum stays the same wherever a glyph's edges fall between pixels.
qint64 inkOver(const QImage& image, const std::function<QRgb(int, int)>& background) {
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += difference(image.pixel(x, y), background(x, y));
    return ink;
}

void settlePainting() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents();
}

} // namespace

::testing::AssertionResult showsWholeText(QWidget* widget, const QString& text, const QFont& font,
                                          const QColor& color) {
    widget->ensurePolished();
    if (!widget->isVisible())
        return ::testing::AssertionFailure() << "the text is not shown";
    // Ink is read over one colour, far from the text's, so that a picture or a gradient beneath
    // counts for nothing: the widget drawn by itself, and the text on one line.
    const QRgb background = qGray(color.rgb()) < 128 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    const auto over = [background](int, int) { return background; };
    settlePainting();
    QImage alone(widget->size(), QImage::Format_RGB32);
    alone.fill(background);
    widget->render(&alone, QPoint(), QRegion(), QWidget::DrawChildren);
    const qint64 inkDrawn = inkOver(alone, over);

    QString line = text;
    line.replace(u'\n', u' ');
    const QFontMetricsF metrics(font);
    QImage drawn(int(std::ceil(metrics.horizontalAdvance(line))) + 20,
                 int(std::ceil(metrics.height())) * 3, QImage::Format_RGB32);
    drawn.fill(background);
    {
        QPainter painter(&drawn);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QPointF(10, metrics.height() + metrics.ascent()), line);
    }
    const qint64 inkWhole = inkOver(drawn, over);
    if (inkWhole == 0)
        return ::testing::AssertionFailure() << "the text has no ink";
    // Glyphs land on other fractions of a pixel on other lines: a little either way.
    if (std::abs(inkDrawn - inkWhole) * 100 > inkWhole * 3)
        return ::testing::AssertionFailure()
               << "it draws " << inkDrawn << " of the text's ink of " << inkWhole;

    // And the window shows it: where it draws, nothing lies over it and no parent cuts it off.
    QWidget* window = widget->window();
    for (int y = 0; y < alone.height(); y += 2)
        for (int x = 0; x < alone.width(); x += 2) {
            if (difference(alone.pixel(x, y), background) < 128)
                continue;
            const QPoint at = widget->mapTo(window, QPoint(x, y));
            QWidget* hit = window->rect().contains(at) ? window->childAt(at) : nullptr;
            if (hit != widget && !widget->isAncestorOf(hit))
                return ::testing::AssertionFailure()
                       << "at " << x << "," << y << " the window shows "
                       << (hit ? hit->metaObject()->className() : "nothing") << " "
                       << (hit ? hit->objectName().toStdString() : std::string());
        }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult showsWholeText(QLabel* label) {
    label->ensurePolished();
    // The font the label draws in, which a label that shrinks its text chooses.
    QFont font(label->font(), label);
    if (auto* fitting = qobject_cast<kit::ShrinkToFitLabel*>(label))
        font = fitting->fittedFont();
    else if (auto* wrapping = qobject_cast<WrappingLabel*>(label))
        font = wrapping->shownFont();
    return showsWholeText(label, label->text(), font,
                          label->palette().color(label->foregroundRole()));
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
