#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>

#include <utility>

class QWidget;

namespace support {

// What the window shows over a widget's rectangle, overlays and siblings on top included, with
// the widget's own top-left at (0, 0). Pending layout and paint work is done first.
QImage grabShown(QWidget* widget);
// The whole window of a widget as shown.
QImage grabWindow(QWidget* widget);

// Whether two colours differ by at most tolerance in each of red, green and blue.
bool sameColor(const QColor& a, const QColor& b, int tolerance = 6);
QColor colorAt(const QImage& image, QPoint point);

// How many pixels of the image (or of the area) have the colour.
int countColor(const QImage& image, const QColor& color, int tolerance = 6);
int countColor(const QImage& image, const QRect& area, const QColor& color, int tolerance = 6);
// The smallest rectangle holding every pixel of the colour; empty when there is none.
QRect boundingBoxOf(const QImage& image, const QColor& color, int tolerance = 6);
// The separate patches of the colour (pixels touching by an edge form one), each as its bounding
// box, ordered left to right then top to bottom; patches smaller than minPixels are left out.
// A page control's dots are such patches.
QList<QRect> patchesOf(const QImage& image, const QColor& color, int tolerance = 6,
                       int minPixels = 4);
// The bands of rows that hold any pixel differing from the background by more than tolerance:
// the lines of a block of text, top to bottom.
QList<QRect> inkBands(const QImage& image, const QColor& background, int tolerance = 24);
// The runs of columns, from `from` up to `to`, where a navigation bar's picture shows its white
// texts below the status bar's 20 rows: nothing of the bar's red-to-orange gradient is that blue.
// Runs closer than a glyph's spacing are one.
QList<std::pair<int, int>> barTextRuns(const QImage& bar, int from, int to);
// How many of the area's last columns on the right hold anything but white from its top to its
// bottom: a page drawn on white marks there only what scrolls it, a phone's thin indicator or a
// desktop's scroll bar.
int markedRightColumns(const QImage& image, const QRect& area, int columns = 16);

} // namespace support
