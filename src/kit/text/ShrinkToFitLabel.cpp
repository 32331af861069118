/*
 * Shrinks a label's font so its single line of text fits the width. The static fittedFont sizes a
 * given font for a text, width and scale floor; the member overload passes the label's own font,
 * text, content width less both margins and m_minimumScale; paintEvent draws with that font and
 * elides whatever still overflows.
 */
#include "kit/text/ShrinkToFitLabel.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace kit {

ShrinkToFitLabel::ShrinkToFitLabel(QWidget* parent)
    : Label(parent) {}

ShrinkToFitLabel::ShrinkToFitLabel(const QString& text, QWidget* parent)
    : ShrinkToFitLabel(parent) {
    setText(text);
}

QFont ShrinkToFitLabel::fittedFont() const {
    return fittedFont(font(), text(), contentsRect().width() - 2 * margin(), m_minimumScale);
}

QFont ShrinkToFitLabel::fittedFont(const QFont& font, const QString& text, qreal width,
                                   qreal minimumScale) {
    QFont fitted = font;
    if (width <= 0 || text.isEmpty())
        return fitted;
    const bool pixels = fitted.pixelSize() > 0;
    const qreal base = pixels ? fitted.pixelSize() : fitted.pointSizeF();
    const qreal needed = QFontMetricsF(fitted).horizontalAdvance(text);
    if (needed <= width)
        return fitted;
    // The floor is never below 1, and a negative factor counts as 0. Example in pixels: base 20,
    // scale 0.5, width 100, advance 160 gives a floor of 10 and a first guess of 20 * 100 / 160 =
    // 12.5, set as pixel size 12.
    const qreal smallest = std::max<qreal>(1, base * std::max<qreal>(0, minimumScale));
    // Advance grows about linearly with the size; the loop settles the last rounding.
    qreal size = std::max(smallest, base * width / needed);
    for (;;) {
        if (pixels)
            fitted.setPixelSize(std::max(1, int(std::floor(size))));
        else
            fitted.setPointSizeF(size);
        if (size <= smallest || QFontMetricsF(fitted).horizontalAdvance(text) <= width)
            return fitted;
        // The size drops by 1 pixel or 0.5 point per try and stops at the floor.
        size = std::max(smallest, size - (pixels ? 1 : 0.5));
    }
}

void ShrinkToFitLabel::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    const QFont fitted = fittedFont();
    painter.setFont(fitted);
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = QFontMetrics(fitted).elidedText(text(), Qt::ElideRight, area.width());
    painter.drawText(area, int(alignment()) | Qt::TextSingleLine, shown);
}

} // namespace kit
