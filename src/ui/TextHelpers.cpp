/*
 * Measures and lays out wrapped text with QTextLayout, stopping counted lines at a height or line
 * limit.
 */
#include "ui/TextHelpers.h"

#include <QLabel>
#include <QTextLayout>

#include <algorithm>

namespace ui {

QString textBlockText(const QString& text) {
    QString laidOut = text;
    // CRLF is folded first so it becomes one break, not two.
    laidOut.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // QTextLayout ends lines at a line separator but not at a plain newline.
    laidOut.replace(u'\n', QChar::LineSeparator);
    return laidOut;
}

TextBlockLines layOutTextBlock(QTextLayout& layout, qreal width, qreal maxHeight, int maxLines) {
    QTextOption option = layout.textOption();
    // Chinese text has no spaces and a link or a number may be longer than the line: break
    // between words where possible, else anywhere, so that nothing runs past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    TextBlockLines lines;
    qreal top = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(std::max<qreal>(0, width));
        line.setPosition(QPointF(0, top));
        top += line.height();
        // The first line always counts even if taller than maxHeight, and maxLines of 0 or less
        // means no line limit. With 20-high lines and maxHeight 50: tops reach 20 and 40, the
        // third reaches 60 and is cut, so height is 40. Later lines are still laid out but never
        // counted.
        if (lines.cut || (lines.shown > 0 && top > maxHeight) ||
            (maxLines > 0 && lines.shown == maxLines)) {
            lines.cut = true;
            continue;
        }
        ++lines.shown;
        lines.height = top;
    }
    layout.endLayout();
    return lines;
}

QSizeF boundingRectWithSize(const QString& text, const QSizeF& size, const QFont& font) {
    if (text.isEmpty())
        return QSizeF(0, 0);
    QTextLayout layout(textBlockText(text), font);
    const TextBlockLines lines = layOutTextBlock(layout, size.width(), size.height());
    qreal width = 0;
    for (int i = 0; i < lines.shown; ++i)
        width = std::max(width, std::min<qreal>(layout.lineAt(i).naturalTextWidth(), size.width()));
    return QSizeF(width, lines.height);
}

QSizeF boundingRectWithSize(const QLabel* label, const QSizeF& size) {
    if (!label)
        return QSizeF(0, 0);
    return boundingRectWithSize(label->text(), size, label->font());
}

} // namespace ui
