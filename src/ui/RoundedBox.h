#pragma once

#include <QColor>
#include <QPainterPath>
#include <QWidget>

// A box with rounded corners: a fill colour (none by default), a corner radius and an optional
// border, antialiased. It paints itself, so its look holds inside lists too. Like a rounded view
// that clips to its bounds, it keeps what it holds inside its corners: the boxes and buttons of
// this folder cut what they fill to every rounded box around them (insideRoundedBoxes).
class RoundedBox : public QWidget {
    Q_OBJECT
public:
    explicit RoundedBox(QWidget* parent = nullptr);
    ~RoundedBox() override;

    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& color);
    void setBorder(qreal width, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_cornerRadius = 0;
    QColor m_fillColor = Qt::transparent;
    qreal m_borderWidth = 0;
    QColor m_borderColor;
};

// The outline of a rounded box filling bounds: inset by half the border width so that a border
// drawn on it stays inside, its corners never rounder than half its shorter side.
QPainterPath roundedOutline(const QRectF& bounds, qreal cornerRadius, qreal borderWidth);

// The part of a shape, in the widget's own coordinates, that lies inside the rounded corners of
// every RoundedBox the widget sits in.
QPainterPath insideRoundedBoxes(const QWidget* widget, QPainterPath shape);
