#pragma once

#include <QPixmap>
#include <QWidget>

// A picture of the Mine tab's header that paints itself: the round avatar with its white ring,
// or the backdrop, the same picture filling the header under a dimming veil that keeps the
// white texts on it readable.
class HeaderImageView : public QWidget {
    Q_OBJECT
public:
    enum class Shape { Round, Backdrop };

    explicit HeaderImageView(Shape shape, QWidget* parent = nullptr);
    ~HeaderImageView() override;

    Shape shape() const { return m_shape; }
    QPixmap pixmap() const { return m_pixmap; }
    void setPixmap(const QPixmap& pixmap);
    void setBorder(qreal width, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shape m_shape;
    QPixmap m_pixmap;
    qreal m_borderWidth = 0;
    QColor m_borderColor;
};
