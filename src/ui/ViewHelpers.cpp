/*
 * Finds the screen a view belongs to, and puts a two-colour GradientLayer behind all of a view's
 * children, either the app's gradient or a flat grey one.
 */
#include "ui/ViewHelpers.h"

#include "kit/drawing/GradientLayer.h"
#include "kit/screens/ViewController.h"
#include "ui/Colors.h"

namespace ui {

kit::ViewController* owningViewController(const QWidget* view) {
    return view ? kit::ViewController::owning(view) : nullptr;
}

namespace {

// The backmost child is the first in stacking order.
QWidget* backmostChild(QWidget* view) {
    // Qt keeps children in stacking order, so the first widget child that is not a separate window
    // is the one drawn under the others.
    for (QObject* child : view->children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
            return widget;
    return nullptr;
}

void insertGradient(QWidget* view, const QColor& start, const QColor& end) {
    if (!view)
        return;
    // Only a gradient that is still backmost is removed; one that another child has since been
    // lowered beneath stays.
    if (auto* old = qobject_cast<GradientLayer*>(backmostChild(view)))
        delete old;
    auto* layer = new GradientLayer(start, end, view);
    // Sized once to the view's present bounds; it does not follow later resizes.
    layer->setGeometry(view->rect());
    layer->lower();
    layer->show();
}

} // namespace

void setGradiet(QWidget* view) {
    insertGradient(view, gradientStartColor(), gradientEndColor());
}

void cancelGraiedt(QWidget* view) {
    insertGradient(view, grayColor(), grayColor());
}

} // namespace ui
