#pragma once

#include <QFont>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

class QColor;
class QLabel;
class QWidget;

namespace support {

// Whether the label shows its whole text: it draws as much ink as the same text drawn on one line
// without bounds, in the font the label draws in (a label that shrinks its text to fit chooses
// it) and its colour, and on the window's pixels nothing lies over that ink or cuts it off. A line
// cut off at the label's foot, a run clipped at its edge or an ellipsis in place of text all draw
// clearly less.
::testing::AssertionResult showsWholeText(QLabel* label);
// The same for any widget that draws the text in the font and colour given.
::testing::AssertionResult showsWholeText(QWidget* widget, const QString& text, const QFont& font,
                                          const QColor& color);

// Texts a row grows for, to be laid out width wide in the font: a run of 122 characters without a
// space, Chinese and Latin mixed, emoji, a line break, and Chinese filling 1 to 10 lines.
QList<QString> textsToMeasure(qreal width, const QFont& font);

} // namespace support
