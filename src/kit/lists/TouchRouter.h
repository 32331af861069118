#pragma once

#include <QtGlobal>

class QWidget;

namespace kit {

// How far a finger may move and still make a tap; past it the press becomes a drag.
inline constexpr qreal kTouchSlop = 10;

// The platform's rule for a finger inside scroll views, made once for every screen. A press
// belongs to what was pressed until the finger moves past the slop; then the drag goes to the
// innermost scroll view or carousel that can move that way (a carousel along its own axis, a
// scroll view while it is not at its edge in that direction), else to the outermost scroll view
// that bounces along it (pull-to-refresh). What was pressed gets a cancel: no tap, no click, no
// selection, no page opened. A view that appears under the finger takes nothing of a press that
// began before it appeared.
//
// kit::Window installs it on the application; it watches the mouse as the window system
// delivers it and hands the drag over by sending the taker the press and the moves itself.
namespace TouchRouter {

void install();

// A widget that keeps every drag begun on it, whatever encloses it (a section index, a wheel,
// a map).
void setKeepsDrags(QWidget* widget, bool on = true);

} // namespace TouchRouter

} // namespace kit
