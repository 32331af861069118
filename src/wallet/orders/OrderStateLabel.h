#pragma once

#include "kit/text/Label.h"

#include <QColor>

// An order's state as a framed word: text and frame in one colour, corners of 4 points. It
// paints itself, so its colour holds inside a list.
class OrderStateLabel : public kit::Label {
    Q_OBJECT
public:
    explicit OrderStateLabel(QWidget* parent = nullptr);
    ~OrderStateLabel() override;

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    static constexpr qreal kCornerRadius = 4;
    static constexpr qreal kBorderWidth = 1;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};
