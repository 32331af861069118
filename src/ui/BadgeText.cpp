/*
 * Prepares and draws the text of count badges. badgeCount shortens whole numbers of more than two
 * significant digits to "99+". drawBadgeText works out where the text's ink would land and tests
 * its four corners against the rounded badge shape. It first lowers the pixel size, then elides
 * the text, until the text fits; text that still cannot fit is not drawn.
 */
#include "ui/BadgeText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr int kMostShownCount = 99;

// Clamps the point into the box shrunk by the radius and checks its distance to that nearest inner
// point: in a 20×20 box with radius 5, (1,1) lies about 5.66 from (5,5), so it is outside the
// corner.
bool insideRounded(const QRectF& box, qreal radius, QPointF point) {
    if (!box.contains(point))
        return false;
    const qreal x = std::clamp(point.x(), box.left() + radius, box.right() - radius);
    const qreal y = std::clamp(point.y(), box.top() + radius, box.bottom() - radius);
    return std::hypot(point.x() - x, point.y() - y) <= radius;
}

// Where the text's ink lands when drawn centred in the badge.
QRectF inkOf(const QRectF& badge, const QFont& font, const QString& text) {
    const QFontMetricsF metrics(font);
    const qreal left = badge.center().x() - metrics.horizontalAdvance(text) / 2;
    const qreal baseline = badge.center().y() - metrics.height() / 2 + metrics.ascent();
    return metrics.tightBoundingRect(text).translated(left, baseline);
}

bool fits(const QRectF& badge, qreal radius, const QFont& font, const QString& text) {
    const QRectF ink = inkOf(badge, font, text);
    // Text with no ink, such as spaces, always fits.
    return ink.isEmpty() || (insideRounded(badge, radius, ink.topLeft()) &&
                             insideRounded(badge, radius, ink.topRight()) &&
                             insideRounded(badge, radius, ink.bottomLeft()) &&
                             insideRounded(badge, radius, ink.bottomRight()));
}

} // namespace

QString badgeCount(const QString& count) {
    const QString digits = count.trimmed();
    const bool whole = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
    if (!whole)
        return count;
    qsizetype first = 0;
    // Leading zeros don't count, but one digit is kept: "0100" has 3 significant digits and
    // becomes "99+", while "007" stays as given.
    while (first + 1 < digits.size() && digits[first] == u'0')
        ++first;
    return digits.size() - first > 2 ? QStringLiteral("%1+").arg(kMostShownCount) : count;
}

void drawBadgeText(QPainter& painter, const QRectF& badge, qreal radius, QFont font,
                   int leastPixelSize, const QString& text, const QColor& color) {
    if (text.isEmpty())
        return;
    // Capping the radius at half of each side keeps box.left()+radius no greater than
    // box.right()-radius, as std::clamp requires.
    radius = std::min({radius, badge.width() / 2, badge.height() / 2});
    int pixelSize = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    font.setPixelSize(pixelSize);
    while (pixelSize > leastPixelSize && !fits(badge, radius, font, text))
        font.setPixelSize(--pixelSize);
    QString shown = text;
    const QFontMetricsF metrics(font);
    for (qreal width = badge.width(); width > 0 && !fits(badge, radius, font, shown); --width)
        shown = metrics.elidedText(text, Qt::ElideRight, width);
    if (!fits(badge, radius, font, shown))
        return;
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    const qreal left = badge.center().x() - metrics.horizontalAdvance(shown) / 2;
    const qreal baseline = badge.center().y() - metrics.height() / 2 + metrics.ascent();
    painter.drawText(QPointF(left, baseline), shown);
    painter.restore();
}

} // namespace ui
