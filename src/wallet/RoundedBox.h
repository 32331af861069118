#pragma once

#include <QColor>
#include <QWidget>

// A box with rounded corners: a fill colour (none by default), a corner radius and an optional
// border, antialiased. It paints itself, so its look holds inside lists too. What it holds is
// placed clear of the corners, or draws its own rounded shape.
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
