#pragma once

#include <QColor>
#include <QWidget>

// A background layer that paints a horizontal two-colour gradient. It sits behind its parent's
// other children and lets touches through, as a layer would.
class GradientLayer : public QWidget {
    Q_OBJECT
public:
    GradientLayer(const QColor& start, const QColor& end, QWidget* parent);

    QColor startColor() const { return m_start; }
    QColor endColor() const { return m_end; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_start;
    QColor m_end;
};
