/*
 * Computes WCAG contrast from sRGB channels. For a picture of text, it estimates ink against
 * backdrop: pixels near the ink colour mark the strokes, pixels outside a two-pixel rim around
 * them form the backdrop, and the tenth-percentile contrast of those backdrop pixels is the
 * result.
 */
#include "support/Contrast.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace support {

namespace {

// Linearises an 8-bit sRGB channel, with a straight segment up to 0.04045. For example, 255 gives
// 1.0 and 0 gives 0.
double channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& color) {
    return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green()) +
           0.0722 * channel(color.blue());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 term keeps black against black from dividing by zero. Black on white gives (1 +
    // 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double textContrast(const QImage& area, const QColor& ink, int tolerance) {
    const int w = area.width();
    const int h = area.height();
    // One byte per pixel in row-major order, set to 1 where red, green and blue each lie within
    // tolerance of the ink.
    std::vector<char> stroke(size_t(w) * size_t(h), 0);
    bool any = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb pixel = area.pixel(x, y);
            if (std::abs(qRed(pixel) - ink.red()) <= tolerance &&
                std::abs(qGreen(pixel) - ink.green()) <= tolerance &&
                std::abs(qBlue(pixel) - ink.blue()) <= tolerance) {
                stroke[size_t(y) * w + x] = 1;
                any = true;
            }
        }
    if (!any)
        return 0;
    constexpr int kReach = 2; // the anti-aliased rim of a stroke blends ink and background
    std::vector<double> contrasts;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool nearStroke = false;
            // Checks the 5×5 square around each pixel and stops at the first stroke pixel found.
            // Neighbours outside the picture count as no stroke.
            for (int dy = -kReach; dy <= kReach && !nearStroke; ++dy)
                for (int dx = -kReach; dx <= kReach && !nearStroke; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    nearStroke =
                        sx >= 0 && sy >= 0 && sx < w && sy < h && stroke[size_t(sy) * w + sx];
                }
            if (!nearStroke)
                contrasts.push_back(contrastRatio(ink, QColor(area.pixel(x, y))));
        }
    if (contrasts.empty())
        return 0;
    // nth_element puts the value at index size/10 where a full sort would. With 25 backdrop
    // pixels, the third-lowest contrast (index 2) is returned.
    const auto tenth = contrasts.begin() + contrasts.size() / 10;
    std::nth_element(contrasts.begin(), tenth, contrasts.end());
    return *tenth;
}

} // namespace support
