/*
 * Widget helpers: integer tags kept in a dynamic property and searched breadth first, an
 * aspect-fill crop for pictures, and rounded corners enforced by a mask. The mask is kept by a
 * CornerClip child that filters its view's resize events and rebuilds the mask on each one.
 * setCornerRadius finds an existing clip by its object name, so a view carries only one.
 */
#include "kit/drawing/View.h"

#include <QEvent>
#include <QPainterPath>
#include <QPointer>
#include <QQueue>
#include <QRegion>

namespace kit {

namespace {
// Name of the dynamic property that holds a view's tag.
const char* const kTag = "kitTag";

// Keeps a view's mask in step with its size.
class CornerClip : public QObject {
public:
    // Parented to the view, so it is deleted with it. It applies the mask at once, so the rounding
    // holds before the first resize.
    CornerClip(QWidget* view, qreal radius)
        : QObject(view)
        , m_view(view)
        , m_radius(radius) {
        setObjectName(QStringLiteral("kitCornerClip"));
        view->installEventFilter(this);
        apply();
    }
    void setRadius(qreal radius) {
        m_radius = radius;
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_view && event->type() == QEvent::Resize)
            apply();
        // Returns false, so the view still receives its resize as usual.
        return false;
    }

private:
    void apply() {
        if (!m_view)
            return;
        // A radius of zero or less, or an empty view, removes the mask altogether.
        if (m_radius <= 0 || m_view->width() <= 0 || m_view->height() <= 0) {
            m_view->clearMask();
            return;
        }
        QPainterPath path;
        path.addRoundedRect(QRectF(m_view->rect()), m_radius, m_radius);
        // The mask is a polygon region, so its curved edges are pixel steps without antialiasing.
        m_view->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

    // QPointer reads null once the view is destroyed, and apply checks for that.
    QPointer<QWidget> m_view;
    qreal m_radius;
};

} // namespace

void setTag(QWidget* view, int tag) {
    view->setProperty(kTag, tag);
}

int tag(const QWidget* view) {
    // An untagged view reads as 0, so viewWithTag(view, 0) matches the first untagged view, often
    // view itself.
    return view->property(kTag).toInt();
}

QWidget* viewWithTag(QWidget* view, int wanted) {
    QQueue<QWidget*> queue;
    queue.enqueue(view);
    while (!queue.isEmpty()) {
        QWidget* current = queue.dequeue();
        if (tag(current) == wanted)
            return current;
        // Children are queued in children() order, and non-widget children are skipped.
        for (QObject* child : current->children())
            if (auto* widget = qobject_cast<QWidget*>(child))
                queue.enqueue(widget);
    }
    return nullptr;
}

QPixmap coveringPicture(const QPixmap& picture, QSize size) {
    if (picture.isNull() || size.isEmpty())
        return picture;
    const QPixmap scaled =
        picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // Example: a 400x200 picture for 100x100 scales to 200x100 and is cut from x 50, y 0.
    return scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2,
                       size.width(), size.height());
}

void setCornerRadius(QWidget* view, qreal radius) {
    if (!view)
        return;
    // The lookup is by object name among direct children only. The static_cast assumes any child
    // with that name was made here.
    if (QObject* clip =
            view->findChild<QObject*>(QStringLiteral("kitCornerClip"), Qt::FindDirectChildrenOnly))
        static_cast<CornerClip*>(clip)->setRadius(radius);
    else
        new CornerClip(view, radius);
}

} // namespace kit
