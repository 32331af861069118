#pragma once

class QWidget;

namespace kit {
class ViewController;
}

namespace ui {

// The screen a view belongs to (the view itself when it is a screen), or none; cells and views
// open the next screen through it.
kit::ViewController* owningViewController(const QWidget* view);

// Puts the app's red-to-orange gradient behind everything in the view, over its bounds as they
// are now; a gradient already backmost is replaced, so calling it again leaves one.
void setGradiet(QWidget* view);
// The same with grey at both ends: a flat grey background in the gradient's place.
void cancelGraiedt(QWidget* view);

} // namespace ui
