#pragma once

#include <QColor>
#include <QObject>
#include <QPainterPath>

class QPainter;

namespace kit {

// A path stroked by its owner's painter, of which only the part between strokeStart and strokeEnd
// (shares of the path's length, 0 to 1) is drawn; animating strokeEnd from 0 to 1 makes the line
// draw itself. Its owner paints it (draw) and repaints on needsDisplay.
class ShapeLayer : public QObject {
    Q_OBJECT
    Q_PROPERTY(qreal strokeStart READ strokeStart WRITE setStrokeStart)
    Q_PROPERTY(qreal strokeEnd READ strokeEnd WRITE setStrokeEnd)
public:
    explicit ShapeLayer(QObject* parent = nullptr)
        : QObject(parent) {}

    QPainterPath path;
    QColor strokeColor = Qt::black;
    // No fill unless one is set.
    QColor fillColor = Qt::transparent;
    qreal lineWidth = 1;
    qreal miterLimit = 10;
    Qt::PenCapStyle lineCap = Qt::FlatCap;

    qreal strokeStart() const { return m_strokeStart; }
    void setStrokeStart(qreal share);
    qreal strokeEnd() const { return m_strokeEnd; }
    void setStrokeEnd(qreal share);

    void draw(QPainter& painter) const;

    // The part of a path between two shares of its length, curves flattened, subpaths kept apart.
    static QPainterPath partOfPath(const QPainterPath& path, qreal start, qreal end);

Q_SIGNALS:
    void needsDisplay();

private:
    qreal m_strokeStart = 0;
    qreal m_strokeEnd = 1;
};

} // namespace kit
