#pragma once

#include <QGraphicsEffect>

// Draws a widget scaled about its centre, as a layer's scale transform would; a pop-in
// animation drives the scale.
class ScaleEffect : public QGraphicsEffect {
    Q_OBJECT
    Q_PROPERTY(qreal scale READ scale WRITE setScale)
public:
    explicit ScaleEffect(QObject* parent = nullptr);
    ~ScaleEffect() override;

    qreal scale() const { return m_scale; }
    void setScale(qreal scale);

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    qreal m_scale = 1;
};
