/*
 * Both constructors end in the text constructor, which sets the minimum scale factor to 0.
 */
#include "ui/AmountLabel.h"

AmountLabel::AmountLabel(QWidget* parent)
    : AmountLabel(QString(), parent) {}

AmountLabel::AmountLabel(const QString& text, QWidget* parent)
    : kit::ShrinkToFitLabel(text, parent) {
    setMinimumScaleFactor(0);
}
