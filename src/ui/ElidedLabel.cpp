/*
 * Paints a label's text elided on the right to the contents width, caching the elided string by
 * width, text and font. In the plain case it also keeps a ready QTextLayout of that string and
 * draws its lines itself with the label's alignment. A margin, indent, frame, disabled state or
 * right-to-left direction goes through QLabel or the style instead.
 */
#include "ui/ElidedLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>

ElidedLabel::ElidedLabel(QWidget* parent)
    : kit::Label(parent) {
    setWordWrap(false);
    // The row decides the width; a long text must not ask for more.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

ElidedLabel::~ElidedLabel() = default;

QString ElidedLabel::shownText() const {
    const QString whole = text();
    const int width = contentsRect().width();
    const QFont& shownFont = font();
    // Recomputed only when width, text or font changed since the last call; m_shownWidth starts at
    // -1, so the first call always computes.
    if (width != m_shownWidth || whole != m_shownFrom || shownFont != m_shownFont) {
        m_shown = fontMetrics().elidedText(whole, Qt::ElideRight, width);
        m_shownFrom = whole;
        m_shownFont = shownFont;
        m_shownWidth = width;
    }
    return m_shown;
}

// Lays the shown text out once, as QPainter::drawText(rect, flags, text) does for a single line
// (same font, same line positions), so repaints only draw the glyphs.
void ElidedLabel::layOut(const QString& shown) {
    if (m_layout && m_layout->text() == shown && m_layoutFont == font())
        return;
    m_layoutFont = font();
    // The font resolved for this widget's paint device, so the metrics match what the painter will
    // use.
    const QFont deviceFont(m_layoutFont, this);
    m_layout = std::make_unique<QTextLayout>(shown, deviceFont);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);
    const int leading = QFontMetrics(deviceFont).leading();
    // Starting at minus the leading puts the first line at 0: leading is added before each line,
    // so only the gaps between lines get it, and one line's height is its ascent plus descent.
    m_layoutHeight = -leading;
    m_layoutWidth = 0;
    m_layout->beginLayout();
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(0x01000000);
        m_layoutHeight += leading;
        line.setPosition(QPointF(0, m_layoutHeight));
        m_layoutHeight += line.ascent() + line.descent();
        m_layoutWidth = std::max(m_layoutWidth, line.naturalTextWidth());
    }
    m_layout->endLayout();
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
    // Only the plain case is drawn here; margins, indents, frames and the disabled look are the
    // label's own.
    if (margin() != 0 || indent() > 0 || frameWidth() != 0 || !isEnabled() ||
        layoutDirection() != Qt::LeftToRight) {
        const QString shown = shownText();
        // When nothing was cut, QLabel paints as usual with all its own options.
        if (shown == text()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        drawFrame(&painter);
        style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(),
                              shown, foregroundRole());
        return;
    }
    const QString shown = shownText();
    if (shown.isEmpty())
        return;
    layOut(shown);
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
    const QRect area = contentsRect();
    const int flags = int(alignment());
    qreal top = 0;
    // E.g. an area 20 high and a layout 16 high: bottom alignment gives top 4, vertical centring
    // gives 2, otherwise 0.
    if (flags & Qt::AlignBottom)
        top = area.height() - m_layoutHeight;
    else if (flags & Qt::AlignVCenter)
        top = (area.height() - m_layoutHeight) / 2;
    // Clips only when the layout spills out of the contents area.
    const bool clip =
        !QRectF(area).contains(QRectF(area.x(), area.y() + top, m_layoutWidth, m_layoutHeight));
    if (clip)
        painter.setClipRect(area, Qt::IntersectClip);
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        const qreal advance = line.horizontalAdvance();
        qreal left = 0;
        if (flags & Qt::AlignRight)
            left = area.width() - advance;
        else if (flags & Qt::AlignHCenter)
            left = (area.width() - advance) / 2;
        line.draw(&painter, QPointF(area.x() + left, area.y() + top));
    }
}
