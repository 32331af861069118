#pragma once

class QWidget;

namespace ui {

// Clips a view and what it holds to a rounded rectangle, kept in step with the view's size (a
// layer's corner radius with clipping). A negative radius means half the view's height, so a
// square view becomes a disc.
void clipCorners(QWidget* view, double radius);

} // namespace ui
