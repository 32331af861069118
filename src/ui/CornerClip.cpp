/*
 * Keeps a rounded-rectangle mask on a widget through a filter object that is the widget's child,
 * reapplying the mask on each resize. Calling clipCorners again only changes the radius of the
 * filter already there.
 */
#include "ui/CornerClip.h"

#include <QEvent>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

class CornerClipFilter : public QObject {
public:
    CornerClipFilter(QWidget* view, double radius)
        : QObject(view)
        , m_radius(radius) {
        view->installEventFilter(this);
        apply(view);
    }

    void setRadius(QWidget* view, double radius) {
        m_radius = radius;
        apply(view);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            apply(static_cast<QWidget*>(watched));
        // Returning false lets the resize reach the widget as usual.
        return false;
    }

private:
    void apply(QWidget* view) const {
        const QRectF box(view->rect());
        // A zero-sized widget has no shape to mask, so any earlier mask is removed.
        if (box.isEmpty()) {
            view->clearMask();
            return;
        }
        // E.g. a 100×40 box with radius -1 gives 20; radius 30 on the same box is also held to 20,
        // half the shorter side.
        const double radius = std::min(m_radius < 0 ? box.height() / 2 : m_radius,
                                       std::min(box.width(), box.height()) / 2);
        QPainterPath path;
        path.addRoundedRect(box, radius, radius);
        view->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

    double m_radius;
};

} // namespace

void clipCorners(QWidget* view, double radius) {
    if (!view)
        return;
    for (QObject* child : view->children()) {
        if (auto* filter = dynamic_cast<CornerClipFilter*>(child)) {
            filter->setRadius(view, radius);
            return;
        }
    }
    new CornerClipFilter(view, radius);
}

} // namespace ui
