#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace ui {

// A count as a badge shows it: a whole number above 99 as "99+", so that a badge never has to
// hold more digits than it can show; any other text as it is.
QString badgeCount(const QString& count);

// Draws a badge's text centred in the badge (a rectangle whose corners are rounded by the
// radius), shrinking the font down to leastPixelSize and then cutting the text short with an
// ellipsis until all of its ink lies inside the rounded shape.
void drawBadgeText(QPainter& painter, const QRectF& badge, qreal radius, QFont font,
                   int leastPixelSize, const QString& text, const QColor& color);

} // namespace ui
