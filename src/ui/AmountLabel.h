#pragma once

#include "kit/text/ShrinkToFitLabel.h"

// A one-line label that shows an amount (or any number that must be read whole): however many
// digits it has, every one shows, the font shrinking as far as the label's width needs.
class AmountLabel : public kit::ShrinkToFitLabel {
    Q_OBJECT
public:
    explicit AmountLabel(QWidget* parent = nullptr);
    explicit AmountLabel(const QString& text, QWidget* parent = nullptr);
};
