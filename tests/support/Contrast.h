#pragma once

#include <QColor>
#include <QImage>

namespace support {

// The contrast ratio of two colours as WCAG reckons it from their relative luminance: from 1
// (the same) to 21 (black on white). Text that carries information needs at least 3.
double contrastRatio(const QColor& a, const QColor& b);

// How a text drawn in ink reads on what lies behind it, in a picture of the text's area: the
// contrast between the ink and the pixels more than two pixels away from the text's strokes
// (pixels within tolerance of ink) that nine in ten of them reach, so that a backdrop that varies
// counts where it is worst while the soft edge of a neighbouring shape does not. 0 when the
// picture holds no stroke in that colour.
double textContrast(const QImage& area, const QColor& ink, int tolerance = 16);

} // namespace support
