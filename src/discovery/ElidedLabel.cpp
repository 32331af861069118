/*
 * A single-line plain-text label that shortens its text with a trailing ellipsis to fit its width;
 * the shortened text is kept and measured again only when the width, the text or the font changes.
 */
#include "discovery/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // The row decides the width; a long text must not ask for more.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QString ElidedLabel::shownText() const {
    const QString whole = text();
    const int width = contentsRect().width();
    const QFont& shownFont = font();
    // Any one of the three inputs changing invalidates the kept result; otherwise repaints reuse
    // it.
    if (width != m_shownWidth || whole != m_shownFrom || shownFont != m_shownFont) {
        m_shown = fontMetrics().elidedText(whole, Qt::ElideRight, width);
        m_shownFrom = whole;
        m_shownFont = shownFont;
        m_shownWidth = width;
    }
    return m_shown;
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
    const QString shown = shownText();
    // When the text fits, elidedText returns it unchanged and ordinary label painting is used.
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}
