/*
 * Reads colours off window grabs. grabWindow settles pending layout, clock work and posted events,
 * then grabs the whole window as RGB32; grabShown crops that grab to a widget. Every colour test
 * goes through near, a tolerance on red, green and blue that ignores alpha. The counting,
 * bounding-box, patch, band and run helpers all scan such images pixel by pixel.
 */
#include "support/Pixels.h"

#include "kit/core/Clock.h"

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace support {

namespace {

void settlePainting() {
    // Layout requests are sent first, then the manual clock runs if one is in use, then every
    // other posted event, including what those two posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (auto* clock = kit::ManualClock::current())
        clock->flush();
    QCoreApplication::sendPostedEvents();
}

bool near(QRgb pixel, const QColor& color, int tolerance) {
    return std::abs(qRed(pixel) - color.red()) <= tolerance &&
           std::abs(qGreen(pixel) - color.green()) <= tolerance &&
           std::abs(qBlue(pixel) - color.blue()) <= tolerance;
}

} // namespace

QImage grabWindow(QWidget* widget) {
    if (!widget)
        return {};
    settlePainting();
    // Every grab comes out in one format, so pixels compare alike whatever the window's own
    // format.
    return widget->window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage grabShown(QWidget* widget) {
    if (!widget)
        return {};
    QWidget* window = widget->window();
    const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return grabWindow(widget).copy(area);
}

bool sameColor(const QColor& a, const QColor& b, int tolerance) {
    return near(a.rgb(), b, tolerance);
}

// A point outside the image gives an invalid QColor.
QColor colorAt(const QImage& image, QPoint point) {
    if (!image.rect().contains(point))
        return {};
    return QColor(image.pixel(point));
}

int countColor(const QImage& image, const QRect& area, const QColor& color, int tolerance) {
    // The area is clipped to the image; with no overlap, the count is 0.
    const QRect box = area.intersected(image.rect());
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (near(image.pixel(x, y), color, tolerance))
                ++count;
    return count;
}

int countColor(const QImage& image, const QColor& color, int tolerance) {
    return countColor(image, image.rect(), color, tolerance);
}

QRect boundingBoxOf(const QImage& image, const QColor& color, int tolerance) {
    // A null rectangle united with another gives that other, so the first matching pixel starts
    // the box.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixel(x, y), color, tolerance))
                box |= QRect(x, y, 1, 1);
    return box;
}

QList<QRect> patchesOf(const QImage& image, const QColor& color, int tolerance, int minPixels) {
    const int w = image.width();
    const int h = image.height();
    // Marks pixels already in a patch, so each pixel joins at most one patch.
    std::vector<char> seen(size_t(w) * size_t(h), 0);
    QList<QRect> patches;
    std::vector<QPoint> stack;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (seen[size_t(y) * w + x] || !near(image.pixel(x, y), color, tolerance))
                continue;
            QRect box;
            int pixels = 0;
            // Uses an explicit stack, so a patch of many pixels needs no deep recursion.
            stack.push_back({x, y});
            seen[size_t(y) * w + x] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                box |= QRect(p, QSize(1, 1));
                ++pixels;
                // Only the four edge neighbours count; pixels touching at a corner fall into
                // separate patches.
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h)
                        continue;
                    char& mark = seen[size_t(q.y()) * w + q.x()];
                    // A pixel is marked when pushed, so it is never pushed twice.
                    if (mark || !near(image.pixel(q), color, tolerance))
                        continue;
                    mark = 1;
                    stack.push_back(q);
                }
            }
            // Small patches are dropped only after their pixels are marked, so those pixels are
            // not flood-filled again.
            if (pixels >= minPixels)
                patches.append(box);
        }
    }
    std::sort(patches.begin(), patches.end(), [](const QRect& a, const QRect& b) {
        return a.left() != b.left() ? a.left() < b.left() : a.top() < b.top();
    });
    return patches;
}

QList<QRect> inkBands(const QImage& image, const QColor& background, int tolerance) {
    QList<QRect> bands;
    int start = -1;
    // y runs one past the last row. That row has no ink, so it closes a band reaching the bottom:
    // with height 10 and ink in rows 7 to 9, y = 10 gives the band (0, 7, width, 3).
    for (int y = 0; y <= image.height(); ++y) {
        bool ink = false;
        // Each row stops at its first ink pixel.
        for (int x = 0; y < image.height() && x < image.width() && !ink; ++x)
            ink = !near(image.pixel(x, y), background, tolerance);
        if (ink && start < 0)
            start = y;
        if (!ink && start >= 0) {
            bands.append(QRect(0, start, image.width(), y - start));
            start = -1;
        }
    }
    return bands;
}

QList<std::pair<int, int>> barTextRuns(const QImage& bar, int from, int to) {
    QList<std::pair<int, int>> runs;
    for (int x = std::max(0, from); x < std::min(to, bar.width()); ++x) {
        bool ink = false;
        // Ink here is a blue channel above 150, looked for from row 20 down.
        for (int y = 20; y < bar.height() && !ink; ++y)
            ink = qBlue(bar.pixel(x, y)) > 150;
        if (!ink)
            continue;
        // Gaps of up to 5 columns join runs: ink at 10 then 15 extends the run (15 - 10 = 5),
        // while ink at 16 starts a new one. A run ends at its last inked column.
        if (!runs.isEmpty() && x - runs.last().second <= 5)
            runs.last().second = x;
        else
            runs.append({x, x});
    }
    return runs;
}

int markedRightColumns(const QImage& image, const QRect& area, int columns) {
    int marked = 0;
    // The last columns of the area, up to area.right(), which is left + width - 1.
    for (int x = area.right() - columns + 1; x <= area.right(); ++x) {
        const QRect column(x, area.top(), 1, area.height());
        // A column counts as marked when any of its pixels differs from white by more than 4 in a
        // channel.
        if (countColor(image, column, Qt::white, 4) < column.height())
            ++marked;
    }
    return marked;
}

} // namespace support
