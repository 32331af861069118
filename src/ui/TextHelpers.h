#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

class QLabel;
class QTextLayout;

namespace ui {

// The size the text needs when laid out in the font within the bounding size: wrapped to the
// bounding width between words where it can and anywhere where it must, each line as high as
// the glyphs it holds need (a fallback font's taller lines included) plus the font's leading,
// and cut after the last line that fits in the bounding height (the first line always counts).
// A WrappingLabel draws its text in exactly these lines, so a row measured here shows every line
// it was measured for. Fractional; callers round as they need.
QSizeF boundingRectWithSize(const QString& text, const QSizeF& size, const QFont& font);
// The same for a label's text in its own font.
QSizeF boundingRectWithSize(const QLabel* label, const QSizeF& size);

// The measuring and the drawing both lay text out here: every line of the layout's text (a line
// break of the text being a QChar::LineSeparator) made as wide as width and placed one under the
// other from 0. Of those lines, the ones shown are those that end within maxHeight, the first
// always, and no more than maxLines of them when that is above 0.
struct TextBlockLines {
    int shown = 0;
    qreal height = 0; // of the lines shown
    bool cut = false; // lines remain that are not shown
};
TextBlockLines layOutTextBlock(QTextLayout& layout, qreal width, qreal maxHeight, int maxLines = 0);
// A text as a layout takes it: its line breaks as line separators.
QString textBlockText(const QString& text);

} // namespace ui
