#pragma once

#include "kit/text/Label.h"

// A count on an accent pill: white text centred on a rounded accent background whose corner
// radius is half the badge's height. It paints itself, so its colours hold inside any list. It
// grows with its text up to four times its height; a text longer still is made smaller, then cut
// short, inside the pill.
class CountBadgeLabel : public kit::Label {
    Q_OBJECT
public:
    explicit CountBadgeLabel(QWidget* parent = nullptr);
    ~CountBadgeLabel() override;

    // The badge's corner radius; 8 points.
    static constexpr qreal kCornerRadius = 8;
    // Wide enough for the text, never narrower than it is high nor wider than four times that.
    int widthFor(int height) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
