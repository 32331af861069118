#pragma once

#include <QPointF>

#include <cmath>

class QWidget;

namespace kit {

// How far a finger may move and still make a tap; past it the press becomes a drag.
inline constexpr qreal kTouchSlop = 10;

// Whether a finger that has come this far from where it was pressed has left the slop, in any
// direction: from then on the press is no tap.
inline bool isPastTouchSlop(QPointF travel) {
    return std::hypot(travel.x(), travel.y()) >= kTouchSlop;
}

// The axis a drag goes along: the one the finger moved further on when it left the slop.
inline bool isVerticalDrag(QPointF travel) {
    return std::abs(travel.y()) >= std::abs(travel.x());
}

// The platform's rule for a finger inside scroll views, made once for every screen. A press
// belongs to what was pressed until the finger moves past the slop; then the drag goes to the
// innermost scroll view or carousel that can move that way (a carousel along its own axis, a
// scroll view while it is not at its edge in that direction), else to the outermost scroll view
// that bounces along it (pull-to-refresh), else to nothing: a sideways swipe on a vertical list
// moves nothing. Whichever way the drag goes, what was pressed gets a cancel: no tap, no click, no
// selection, no focus, no page opened, no highlight left. A view that appears under the finger
// takes nothing of a press that began before it appeared.
//
// A finger that comes down on a list or carousel still moving by itself (coasting after a fling,
// turning a page) only stops it: the press is the moving view's, not that of what passes under
// the finger, and lifted it is no tap; past the slop it drags as any other press.
//
// kit::Window installs it on the application; it watches the mouse as the window system
// delivers it and hands the drag over by sending the taker the press and the moves itself.
namespace TouchRouter {

void install();

// A widget that keeps every drag begun on it or on what it holds, whatever encloses it and
// whichever way the drag goes (a section index, a wheel, a map, a pager of its own). A press it
// takes itself stays with it; one taken by something it holds (a button on a pager) is that
// widget's only while the finger stays within the slop: past it the holder gets the press and
// the drag, and what took the press gets a cancel (a button clicks nothing). Something inside
// it that drags by itself declares so too.
void setKeepsDrags(QWidget* widget, bool on = true);

} // namespace TouchRouter

} // namespace kit
