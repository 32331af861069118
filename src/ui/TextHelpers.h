#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

class QLabel;

namespace ui {

// The size the text needs when laid out in the font within the bounding size: wrapped to the
// bounding width, with the font's leading, and cut after the last line that fits in the bounding
// height. Fractional; callers round as they need.
QSizeF boundingRectWithSize(const QString& text, const QSizeF& size, const QFont& font);
// The same for a label's text in its own font.
QSizeF boundingRectWithSize(const QLabel* label, const QSizeF& size);

} // namespace ui
