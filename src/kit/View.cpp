/*
 * Stores a tag as a dynamic property on a widget and finds a tagged widget by a breadth-first walk
 * over widget children.
 */
#include "kit/View.h"

#include <QQueue>

namespace kit {

namespace {
const char* const kTag = "kitTag";
}

void setTag(QWidget* view, int tag) { view->setProperty(kTag, tag); }

// An untagged widget reads as 0, so searching for tag 0 matches the first untagged widget.
int tag(const QWidget* view) { return view->property(kTag).toInt(); }

QWidget* viewWithTag(QWidget* view, int wanted)
{
    QQueue<QWidget*> queue;
    queue.enqueue(view);
    while (!queue.isEmpty()) {
        QWidget* current = queue.dequeue();
        if (tag(current) == wanted)
            return current;
        for (QObject* child : current->children())
            if (auto* widget = qobject_cast<QWidget*>(child))
                queue.enqueue(widget);
    }
    return nullptr;
}

} // namespace kit
