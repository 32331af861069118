/*
 * Draws a label's text in its own lines. block() lays the text out in the text area with
 * ui::layOutTextBlock, shrinks the font by bisection when that is allowed and the text is cut, and
 * replaces the last shown line with an elided one when text is still left over; all of this is
 * cached in m_block. paintEvent and shownLines read that cache. heightForWidth measures
 * separately, with the label's own font and no height limit, so the size hint ignores shrinking
 * and eliding.
 */
#include "ui/WrappingLabel.h"

#include "ui/TextHelpers.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOption>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

// The lines of the text at one size, kept while text, font and size stay: a list repaints a row
// many times as it scrolls.
struct WrappingLabel::Block {
    // The fields up to minimumScale are the cache key compared in block(); the rest is what was
    // laid out for that key.
    QString text;
    QFont font;
    QSize size;
    int maximumLineCount = 0;
    qreal minimumScale = 1;
    // The font actually used: the label's own or a shrunken copy.
    QFont shown;
    std::unique_ptr<QTextLayout> layout;
    ui::TextBlockLines lines;
    // The last shown line when text was left over: what remains from its start, elided.
    std::unique_ptr<QTextLayout> lastLine;
};

WrappingLabel::WrappingLabel(QWidget* parent)
    : kit::Label(parent) {
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

WrappingLabel::~WrappingLabel() = default;

void WrappingLabel::setMinimumScaleFactor(qreal factor) {
    // Values outside 0 to 1 are pinned to the nearer end.
    m_minimumScale = std::clamp<qreal>(factor, 0, 1);
    update();
}

QFont WrappingLabel::shownFont() const {
    return block().shown;
}

void WrappingLabel::setMaximumLineCount(int lines) {
    if (lines == m_maximumLineCount)
        return;
    // A negative count is stored as 0, which means no line limit.
    m_maximumLineCount = std::max(0, lines);
    updateGeometry();
    update();
}

QRect WrappingLabel::textArea() const {
    // The contents rect shrunk by the label's margin on every side; the cache is keyed on its
    // size.
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

namespace {

QFont scaled(const QFont& font, qreal scale) {
    QFont out = font;
    // Pixel sizes are floored and kept at least 1, so 15 px at 0.5 gives 7 px; point sizes scale
    // fractionally, also with a floor of 1.
    if (font.pixelSize() > 0)
        out.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * scale))));
    else
        out.setPointSizeF(std::max<qreal>(1, font.pointSizeF() * scale));
    return out;
}

} // namespace

const WrappingLabel::Block& WrappingLabel::block() const {
    // The font is resolved against the widget, so an inherited font change alters the key.
    const QFont labelFont(font(), this);
    const QSize size = textArea().size();
    // A change to any key field rebuilds everything; the block is mutable so that this const
    // method can fill it.
    if (m_block && m_block->text == text() && m_block->font == labelFont && m_block->size == size &&
        m_block->maximumLineCount == m_maximumLineCount && m_block->minimumScale == m_minimumScale)
        return *m_block;
    m_block = std::make_unique<Block>();
    m_block->text = text();
    m_block->font = labelFont;
    m_block->size = size;
    m_block->maximumLineCount = m_maximumLineCount;
    m_block->minimumScale = m_minimumScale;
    const QString laidOut = ui::textBlockText(text());
    auto layOut = [&](const QFont& shown) {
        m_block->shown = shown;
        m_block->layout = std::make_unique<QTextLayout>(laidOut, shown);
        m_block->layout->setCacheEnabled(true);
        m_block->lines =
            ui::layOutTextBlock(*m_block->layout, size.width(), size.height(), m_maximumLineCount);
        // True when every line fit.
        return !m_block->lines.cut;
    };
    if (!layOut(labelFont) && m_minimumScale < 1) {
        // The largest size that fits, between the smallest allowed and the label's own.
        qreal fits = m_minimumScale;
        qreal fitsNot = 1;
        while (fitsNot - fits > 0.01) {
            const qreal middle = (fits + fitsNot) / 2;
            (layOut(scaled(labelFont, middle)) ? fits : fitsNot) = middle;
        }
        layOut(scaled(labelFont, fits));
    }
    const QFont& shownFont = m_block->shown;
    // Everything from the start of the last shown line on, with separators turned into spaces, is
    // elided to the width and laid out as one unwrapped line at that line's position, so it takes
    // that line's place.
    if (m_block->lines.cut && m_block->lines.shown > 0) {
        const QTextLine last = m_block->layout->lineAt(m_block->lines.shown - 1);
        QString rest = m_block->layout->text().mid(last.textStart());
        rest.replace(QChar::LineSeparator, u' ');
        const QString elided =
            QFontMetricsF(shownFont).elidedText(rest, Qt::ElideRight, size.width());
        m_block->lastLine = std::make_unique<QTextLayout>(elided, shownFont);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        m_block->lastLine->setTextOption(option);
        m_block->lastLine->beginLayout();
        QTextLine line = m_block->lastLine->createLine();
        line.setLeadingIncluded(true);
        line.setLineWidth(size.width());
        line.setPosition(last.position());
        m_block->lastLine->endLayout();
    }
    return *m_block;
}

int WrappingLabel::heightForWidth(int width) const {
    // The width given is the whole widget's, so the margins on both sides are taken off before
    // laying out.
    const int room = width - 2 * margin() - (contentsMargins().left() + contentsMargins().right());
    QTextLayout layout(ui::textBlockText(text()), QFont(font(), this));
    // An effectively unbounded height leaves only the line limit to stop the layout, so the result
    // is the height of every line, or of the first maximumLineCount lines.
    const qreal height =
        text().isEmpty()
            ? 0
            : ui::layOutTextBlock(layout, std::max(0, room), 1e9, m_maximumLineCount).height;
    return int(std::ceil(height)) + 2 * margin() + contentsMargins().top() +
           contentsMargins().bottom();
}

QSize WrappingLabel::sizeHint() const {
    // Based on the present width, at least 1, since the height depends on it.
    const int width = std::max(1, this->width());
    return QSize(width, heightForWidth(width));
}

QSize WrappingLabel::minimumSizeHint() const {
    // Zero, so that layouts may squeeze the label; heightForWidth supplies the real height.
    return QSize(0, 0);
}

QStringList WrappingLabel::shownLines() const {
    const Block& lines = block();
    QStringList out;
    for (int i = 0; i < lines.lines.shown; ++i) {
        // When an elided layout exists, it stands for the last shown line.
        if (i == lines.lines.shown - 1 && lines.lastLine) {
            out << lines.lastLine->text();
            break;
        }
        const QTextLine line = lines.layout->lineAt(i);
        out << lines.layout->text().mid(line.textStart(), line.textLength());
    }
    return out;
}

void WrappingLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    // Empty text draws only the frame.
    if (text().isEmpty())
        return;
    const Block& lines = block();
    QStyleOption option;
    option.initFrom(this);
    // The pen takes the palette's brush for the label's foreground role and keeps the present pen
    // width.
    painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
    const QRect area = textArea();
    // Clipped to the text area, so a line taller than the area does not spill into the margin.
    painter.setClipRect(area, Qt::IntersectClip);
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    qreal top = area.y();
    // Vertical alignment moves the block of shown lines as a whole; a block taller than the area
    // gets a negative offset under bottom or centre alignment and is clipped.
    if (align & Qt::AlignBottom)
        top += area.height() - lines.lines.height;
    else if (align & Qt::AlignVCenter)
        top += (area.height() - lines.lines.height) / 2;
    auto left = [&](const QTextLine& line) {
        const qreal advance = line.naturalTextWidth();
        if (align & Qt::AlignRight)
            return area.x() + area.width() - advance;
        if (align & Qt::AlignHCenter)
            return area.x() + (area.width() - advance) / 2;
        return qreal(area.x());
    };
    for (int i = 0; i < lines.lines.shown; ++i) {
        const bool elidedLast = i == lines.lines.shown - 1 && lines.lastLine;
        const QTextLayout& layout = elidedLast ? *lines.lastLine : *lines.layout;
        const QTextLine line = elidedLast ? layout.lineAt(0) : layout.lineAt(i);
        // Lines are placed at x 0 of their layout; alignment moves each as a whole.
        line.draw(&painter, QPointF(left(line) - line.x(), top));
    }
}
