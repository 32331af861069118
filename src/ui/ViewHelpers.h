#pragma once

class QWidget;

namespace kit {
class ViewController;
}

namespace ui {

// The screen a view belongs to (the view itself when it is a screen), or none; cells and views
// open the next screen through it.
kit::ViewController* owningViewController(const QWidget* view);

} // namespace ui
