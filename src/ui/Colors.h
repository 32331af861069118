#pragma once

#include <QColor>
#include <QList>
#include <QString>

// The program's palette: every colour a screen draws comes from here.
//
// How a cell (or any widget) gets its colours:
// - Text and background colours of widgets are rules of the one style sheet,
//   resources/style/app.qss, which start-up applies to the whole application once
//   (ui::installStyleSheet). A rule names the widget by its class and object name and takes its
//   colours by their palette names: `HomeBannerTableViewCell QLabel#bannerName { color: @text; }`.
//   Plain QWidgets that should fill their background need Qt::WA_StyledBackground.
// - Whatever a widget paints itself (QPainter) takes the functions below.
// - No widget carries a style sheet of its own (setStyleSheet), and no colour is written out in
//   a cell. A palette set in code works too (kit's scroll views give their content the Window
//   and WindowText roles, as any other view has), but it is a second place to look: prefer a rule.
// A new colour gets a function here and an entry in paletteColors(), whose name is the function's.
namespace ui {

// Six hexadecimal digits (red, green, blue), with or without a leading "#"; text that holds no
// hexadecimal number gives black.
QColor colorWithHexText(const QString& text);

QColor whitegrayColor();        // 221, 221, 221
QColor accentColor();           // 246, 105, 74
QColor textColor();             // "#5a5a5a"
QColor secondaryTextColor();    // "#7d8790": times, details, distances
QColor screenBackgroundColor(); // 237, 238, 234
QColor gradientStartColor();    // 244, 91, 80: the bars' gradient, left
QColor gradientEndColor();      // 244, 165, 80: and right
QColor navigationBaseColor();   // "#007aff", beneath the bar's gradient
QColor grayColor();             // the platform's grey, half white
QColor lightGrayColor();        // two thirds white
QColor hairlineColor();         // 220, 220, 220: frames and lines
QColor groupBackgroundColor();  // 240, 240, 240: the city list
QColor fieldTextColor();        // 58, 58, 58: typed text
QColor placeholderTextColor();  // 128, 128, 128: the list placeholder's text
QColor industryGridColor();     // "#cfdbe4"
QColor industryTileColor();     // 231, 230, 221
QColor pageIndicatorColor();    // "#afb9c1": the dots of pages not in view, on a light strip
QColor mapTitleColor();         // "#333333"
QColor mapSubtitleColor();      // "#8f8f8f"
QColor overlayColor();          // translucent black behind notices and indicators
QColor systemOrangeColor();     // 255, 128, 0: the disc under the result mark
QColor systemRedColor();        // 255, 0, 0: the grade bar above the ladder's top, the terms
QColor resultCrossColor();      // 221, 39, 41: the cross of a failed result mark
QColor warningColor();          // 221, 39, 41: a state that went wrong (a failed withdrawal)
QColor indicatorStripColor();   // black at half strength: the strip under a carousel's indicator
QColor pressedTitleColor();     // white at 150: a white title pressed on the gradient bar
QColor pickerTextColor();       // black: the rows of a picker's wheels

struct NamedColor {
    QString name;
    QColor color;
};
// Every colour above under its name, as the style sheet refers to it ("@accent").
const QList<NamedColor>& paletteColors();
// The colour of a name, or an invalid colour for an unknown name.
QColor paletteColor(const QString& name);

} // namespace ui
