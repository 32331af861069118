#pragma once

#include <QColor>
#include <QWidget>

// The small arrow beside a drop-down's head: it points down, and turns by an angle (half a turn
// while the list is open).
class DropArrowView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal rotation READ rotation WRITE setRotation)
public:
    explicit DropArrowView(QWidget* parent = nullptr);
    ~DropArrowView() override;

    // Radians, clockwise.
    qreal rotation() const { return m_rotation; }
    void setRotation(qreal radians);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_rotation = 0;
    QColor m_color;
};
