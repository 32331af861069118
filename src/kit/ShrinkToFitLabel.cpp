/*
 * Paints a label's text on one line in a font shrunk, down to a minimum scale, until the text fits
 * the width inside the margins, and elides whatever still does not fit at that smallest size.
 */
#include "kit/ShrinkToFitLabel.h"

#include <QPainter>
#include <QStyle>

namespace kit {

ShrinkToFitLabel::ShrinkToFitLabel(QWidget* parent)
    : Label(parent) {}

ShrinkToFitLabel::ShrinkToFitLabel(const QString& text, QWidget* parent)
    : ShrinkToFitLabel(parent) {
    setText(text);
}

// Returns the label's own font when there is no width or no text, or when the text already fits;
// otherwise a smaller copy in the same unit, pixels or points, that the font was set in.
QFont ShrinkToFitLabel::fittedFont() const {
    QFont fitted = font();
    const qreal available = contentsRect().width() - 2 * margin();
    if (available <= 0 || text().isEmpty())
        return fitted;
    const bool pixels = fitted.pixelSize() > 0;
    const qreal base = pixels ? fitted.pixelSize() : fitted.pointSizeF();
    const qreal needed = QFontMetricsF(fitted).horizontalAdvance(text());
    if (needed <= available)
        return fitted;
    // Advance grows about linearly with the size; the loop settles the last rounding.
    qreal size = std::max(base * m_minimumScale, base * available / needed);
    for (;;) {
        if (pixels)
            fitted.setPixelSize(std::max(1, int(std::floor(size))));
        else
            fitted.setPointSizeF(std::max<qreal>(1, size));
        // Reaching the minimum ends the loop even when the text is still too wide; paintEvent then
        // elides it.
        if (size <= base * m_minimumScale ||
            QFontMetricsF(fitted).horizontalAdvance(text()) <= available)
            return fitted;
        size = std::max(base * m_minimumScale, size - (pixels ? 1 : 0.5));
    }
}

// The drawing area is the contents rect shrunk by the margin on every side, the same width
// fittedFont measured against.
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
