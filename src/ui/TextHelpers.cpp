#include "ui/TextHelpers.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QTextLayout>

#include <algorithm>

namespace ui {

QSizeF boundingRectWithSize(const QString& text, const QSizeF& size, const QFont& font) {
    if (text.isEmpty())
        return QSizeF(0, 0);
    QString laidOut = text;
    laidOut.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option;
    // Chinese text has no spaces: break between words where possible, else anywhere.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const QFontMetricsF metrics(font);
    const qreal lineHeight = metrics.height() + std::max<qreal>(0, metrics.leading());
    qreal width = 0;
    qreal height = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(size.width());
        // The first line always counts, even in a bounding box lower than one line.
        if (height > 0 && height + lineHeight > size.height())
            break;
        width = std::max(width, std::min<qreal>(line.naturalTextWidth(), size.width()));
        height += lineHeight;
    }
    layout.endLayout();
    return QSizeF(width, height);
}

QSizeF boundingRectWithSize(const QLabel* label, const QSizeF& size) {
    if (!label)
        return QSizeF(0, 0);
    return boundingRectWithSize(label->text(), size, label->font());
}

} // namespace ui
