#include "ui/ViewHelpers.h"

#include "kit/ViewController.h"

namespace ui {

kit::ViewController* owningViewController(const QWidget* view) {
    return view ? kit::ViewController::owning(view) : nullptr;
}

} // namespace ui
