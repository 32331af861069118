#pragma once

#include <QColor>
#include <QWidget>

// A box with rounded corners, filled and optionally outlined: the field boxes and the button
// boxes of the login screens. What it holds draws no background of its own, so nothing shows past
// the corners.
class RoundedBox : public QWidget {
    Q_OBJECT
public:
    explicit RoundedBox(QWidget* parent = nullptr);
    ~RoundedBox() override;

    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor& color);
    qreal borderWidth() const { return m_borderWidth; }
    QColor borderColor() const { return m_borderColor; }
    void setBorder(qreal width, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_cornerRadius = 0;
    QColor m_fill = Qt::white;
    qreal m_borderWidth = 0;
    QColor m_borderColor = Qt::transparent;
};
