#pragma once

#include <QFont>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

class QLabel;

namespace support {

// Whether the label shows its whole text on the window's pixels: as much ink as the same text
// drawn on one line without bounds, in the label's font and colour over the colour the window
// shows at the label's corner. A line cut off at the label's foot, a run clipped at its edge or
// an ellipsis in place of text all show clearly less.
::testing::AssertionResult showsWholeText(QLabel* label);

// Texts a row grows for, to be laid out width wide in the font: a run of 122 characters without a
// space, Chinese and Latin mixed, emoji, a line break, and Chinese filling 1 to 10 lines.
QList<QString> textsToMeasure(qreal width, const QFont& font);

} // namespace support
