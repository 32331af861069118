/*
 * Keeps a stack of screens as guarded pointers, so a screen deleted elsewhere drops out of
 * viewControllers() and topViewController(). Each push or pop updates the stack first and then
 * hands the old and new top to transition(). transition() runs the appearance calls and slides
 * both screens in one animation group; when the group ends, it hides the old top and deletes
 * popped screens. A push or pop asked during a slide first jumps that slide to its end. An
 * application-wide event filter blocks presses on the two sliding screens and turns a rightward
 * drag from the left edge of the top screen into a pop.
 */
#include "kit/screens/NavigationController.h"

#include <QApplication>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

namespace kit {

NavigationController::NavigationController(ViewController* root, QWidget* parent)
    : ViewController(parent) {
    // The back drag must be seen whichever child widget the finger lands on.
    qApp->installEventFilter(this);
    // The root is pushed without a slide; with no screen below it, transition() finishes at once
    // anyway.
    if (root)
        pushViewController(root, false);
}

// Halts a running slide before the screens are torn down; the group was started DeleteWhenStopped,
// so stopping it deletes it.
NavigationController::~NavigationController() {
    if (m_transition)
        m_transition->stop();
}

// Null entries are skipped, because a screen on the stack may have been deleted without a pop.
QList<ViewController*> NavigationController::viewControllers() const {
    QList<ViewController*> out;
    for (const auto& controller : m_stack)
        if (controller)
            out.append(controller);
    return out;
}

// Walks from the end, so the last live screen counts as the top even when later entries were
// deleted.
ViewController* NavigationController::topViewController() const {
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it)
        if (*it)
            return *it;
    return nullptr;
}

// Only the top screen hears of this controller's appearance changes.
QList<ViewController*> NavigationController::appearanceChildren() const {
    if (ViewController* top = topViewController())
        return {top};
    return {};
}

// Every live screen is kept at full size, hidden ones included, so a screen uncovered by a pop
// already fits.
void NavigationController::resizeEvent(QResizeEvent* event) {
    ViewController::resizeEvent(event);
    for (ViewController* controller : viewControllers())
        controller->resize(size());
}

// Jumping the group to its end makes Qt stop it and emit finished. The slide's finish step
// therefore runs now, and the group deletes itself, which clears m_transition.
void NavigationController::finishTransition() {
    if (m_transition)
        m_transition->setCurrentTime(m_transition->totalDuration());
}

// A null screen, the controller itself and a screen already on the stack are ignored, so no screen
// is on it twice. The first push has no screen below it, so it never animates.
void NavigationController::pushViewController(ViewController* controller, bool animated) {
    if (!controller || controller == this || viewControllers().contains(controller))
        return;
    finishTransition();
    ViewController* from = topViewController();
    // The new screen is owned and sized before the stack changes; when the push animates,
    // transition() moves it off to the side.
    controller->setParent(this);
    controller->setGeometry(rect());
    m_stack.append(controller);
    transition(from, controller, true, animated && from, {});
}

// Pops to the screen below the top; with fewer than two live screens it returns an empty list.
QList<QPointer<ViewController>> NavigationController::popViewControllerAnimated(bool animated) {
    const QList<ViewController*> stack = viewControllers();
    if (stack.size() < 2)
        return {};
    return popToViewController(stack.at(stack.size() - 2), animated);
}

// With only the root left, popToViewController sees the target as the top and returns an empty
// list.
QList<QPointer<ViewController>>
NavigationController::popToRootViewControllerAnimated(bool animated) {
    const QList<ViewController*> stack = viewControllers();
    if (stack.isEmpty())
        return {};
    return popToViewController(stack.first(), animated);
}

// A target that is not on the stack, or that is already the top, pops nothing.
QList<QPointer<ViewController>> NavigationController::popToViewController(ViewController* target,
                                                                          bool animated) {
    finishTransition();
    const QList<ViewController*> stack = viewControllers();
    const qsizetype index = stack.indexOf(target);
    // Example: with stack A, B, C, D and target B, the index is 1. C and D are removed, the stack
    // becomes A, B, and the slide runs from D to B.
    if (index < 0 || index == stack.size() - 1)
        return {};
    QList<QPointer<ViewController>> removed;
    for (qsizetype i = index + 1; i < stack.size(); ++i)
        removed.append(stack.at(i));
    // Rebuilding from the live list also drops entries for screens deleted elsewhere.
    m_stack.clear();
    for (qsizetype i = 0; i <= index; ++i)
        m_stack.append(stack.at(i));
    transition(stack.last(), target, false, animated, removed);
    return removed;
}

void NavigationController::transition(ViewController* from, ViewController* to, bool forward,
                                      bool animated, QList<QPointer<ViewController>> removed) {
    const bool shown = appearance() == Appearance::Appeared;
    const bool showing = appearance() == Appearance::Appearing;
    // The incoming screen is built before the outgoing one hears it is leaving.
    if (shown || showing)
        to->loadViewIfNeeded();
    // When this controller is fully shown, both screens get the appearance calls with the slide's
    // animation flag. When it is neither shown nor showing, neither screen is told anything.
    if (shown) {
        if (from)
            from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    } else if (showing) {
        // This stack is itself on its way in: the new top appears with it.
        if (from) {
            from->beginAppearanceTransition(false, false);
            from->endAppearanceTransition();
        }
        to->beginAppearanceTransition(true, animated);
    }
    to->show();
    // On a push the new screen is raised to slide over the old one. On a pop the outgoing screen
    // stays on top and slides off, uncovering the target.
    if (forward || !from)
        to->raise();
    else
        from->raise();

    // Guarded, because either screen may be deleted before the slide ends.
    QPointer<ViewController> guardFrom = from;
    QPointer<ViewController> guardTo = to;
    // Runs when the slide ends, or at once when there is no slide. It hides the old top, puts both
    // screens back at the origin, and ends their appearance calls only if the controller was fully
    // shown.
    auto finish = [guardFrom, guardTo, removed, shown] {
        if (guardFrom) {
            guardFrom->hide();
            guardFrom->move(0, 0);
            if (shown)
                guardFrom->endAppearanceTransition();
        }
        if (guardTo) {
            guardTo->move(0, 0);
            if (shown)
                guardTo->endAppearanceTransition();
        }
        // Removed screens, the old top included on a pop, are hidden and deleted later.
        for (const auto& gone : removed)
            if (gone) {
                gone->hide();
                gone->deleteLater();
            }
    };
    if (!animated || !from) {
        finish();
        return;
    }
    // Example with a width of 390: a push slides the new screen from x 390 to 0 while the old one
    // goes to -130. A pop brings the target from -130 to 0 and sends the old top to 390.
    const int w = width();
    auto* group = new QParallelAnimationGroup(this);
    auto* moveTo = new QPropertyAnimation(to, "pos", group);
    auto* moveFrom = new QPropertyAnimation(from, "pos", group);
    for (auto* slide : {moveTo, moveFrom}) {
        slide->setDuration(kPushDurationMs);
        slide->setEasingCurve(QEasingCurve::OutCubic);
    }
    // The screen beneath moves a third as far, as on the phone.
    moveTo->setStartValue(QPoint(forward ? w : -w / 3, 0));
    moveTo->setEndValue(QPoint(0, 0));
    moveFrom->setStartValue(QPoint(0, 0));
    moveFrom->setEndValue(QPoint(forward ? -w / 3 : w, 0));
    // The new screen is placed at its start before the group runs, so it is not drawn for a frame
    // at the origin over the old one.
    to->move(moveTo->startValue().toPoint());
    // Until the group is deleted, isTransitioning() is true and presses on these two screens are
    // swallowed.
    m_transition = group;
    m_transitionFrom = from;
    m_transitionTo = to;
    connect(group, &QAbstractAnimation::finished, this, finish);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

// A widget inside either sliding screen counts, not only the screen itself.
bool NavigationController::takesPartInTransition(const QWidget* widget) const {
    if (!widget || !isTransitioning())
        return false;
    for (const ViewController* screen : {m_transitionFrom.data(), m_transitionTo.data()})
        if (screen && (widget == screen || screen->isAncestorOf(widget)))
            return true;
    return false;
}

bool NavigationController::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // A release or a move without its press starts nothing, so only the presses are held back;
    // a quick second tap arrives as a double click.
    if (type == QEvent::MouseButtonDblClick || type == QEvent::TouchBegin ||
        type == QEvent::MouseButtonPress) {
        // Swallowed, so the press never reaches the row or button beneath.
        if (takesPartInTransition(qobject_cast<QWidget*>(watched)))
            return true;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    // Only presses, moves and releases inside the top screen go on to edge tracking.
    auto* widget = qobject_cast<QWidget*>(watched);
    ViewController* top = topViewController();
    if (!widget || !top || !(widget == top || top->isAncestorOf(widget)))
        return false;
    // The position is in this controller's coordinates, so the edge strip is measured from its
    // left side.
    const QPoint local =
        mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    // A press returns false, so the screen still receives it. Tracking starts only when back drags
    // are enabled, the controller is visible and idle, there is a screen to pop to, and x is 0 to
    // 19.
    if (type == QEvent::MouseButtonPress) {
        m_edgeDragging = false;
        m_edgeTracking = m_interactivePopEnabled && isVisible() && !isTransitioning() &&
                         viewControllers().size() > 1 && local.x() >= 0 && local.x() < kEdgeWidth;
        m_edgeStart = local;
        return false;
    }
    if (!m_edgeTracking)
        return false;
    const int dx = local.x() - m_edgeStart.x();
    if (type == QEvent::MouseMove) {
        // Once the finger has clearly moved right, the drag is ours and the screen hears nothing.
        if (!m_edgeDragging && dx > 10)
            m_edgeDragging = true;
        return m_edgeDragging;
    }
    // Example: a press at x 5 and a release at x 80 give dx 75, at least 60, so the top is popped.
    // A drag released at x 40 pops nothing but is still swallowed, so the screen sees no click.
    const bool dragged = m_edgeDragging;
    m_edgeTracking = false;
    m_edgeDragging = false;
    if (dragged && dx >= kEdgeDragDistance)
        popViewControllerAnimated(true);
    return dragged;
}

} // namespace kit
