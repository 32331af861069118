#pragma once

#include <QColor>
#include <QWidget>

// A box with rounded corners that clip what it holds: a fill colour (none by default), a corner
// radius and an optional border. It paints itself, so its look holds inside lists too.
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
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateMask();

    qreal m_cornerRadius = 0;
    QColor m_fillColor = Qt::transparent;
    qreal m_borderWidth = 0;
    QColor m_borderColor;
};
