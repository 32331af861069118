#pragma once

#include <QColor>
#include <QString>

namespace ui {

// Six hexadecimal digits (red, green, blue), with or without a leading "#"; text that holds no
// hexadecimal number gives black.
QColor colorWithHexText(const QString& text);

// The program's palette.
QColor whitegrayColor();        // 221, 221, 221
QColor accentColor();           // 246, 105, 74
QColor textColor();             // "#5a5a5a"
QColor secondaryTextColor();    // "#afb9c1"
QColor screenBackgroundColor(); // 237, 238, 234
QColor systemOrangeColor();     // 255, 128, 0: the disc under the result mark

} // namespace ui
