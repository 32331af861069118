#include "kit/lists/TouchRouter.h"

#include "kit/lists/Carousel.h"
#include "kit/lists/ScrollView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>

namespace kit {

namespace {

const char* const kKeepsDrags = "kitKeepsDrags";

// Below this an offset counts as resting at its edge.
constexpr qreal kEdgeTolerance = 0.5;

class Router : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_cancelling)
            // The let-go that cancels a button goes no further than the button.
            return watched != m_cancelling && event->type() == QEvent::MouseButtonRelease;
        if (m_sending)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            // Only a press not yet handed on can still end on something else.
            if (m_phase == Phase::Pressed && watched->isWidgetType())
                m_appeared.insert(watched);
            return false;
        case QEvent::MouseButtonPress:
            return watched->isWidgetType() &&
                   pressed(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            return watched->isWidgetType() &&
                   moved(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            return watched->isWidgetType() &&
                   released(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
        default:
            return false;
        }
    }

private:
    // Left: the press stays with a widget that keeps its drags. Dropped: moved past the slop
    // where nothing could move, the press is cancelled and what is left of it goes nowhere.
    enum class Phase { Idle, Pressed, Forwarding, Left, Dropped };

    bool pressed(QWidget* widget, QMouseEvent* event) {
        if (event->button() != Qt::LeftButton)
            return false;
        // One press goes up from the widget under the finger until one takes it: the last to
        // see it is the one that took it.
        if (m_pressChain && m_phase == Phase::Pressed && m_accepter &&
            widget->isAncestorOf(m_accepter) && event->timestamp() == m_pressTimestamp &&
            event->globalPosition() == m_pressGlobal) {
            m_accepter = widget;
            return false;
        }
        reset();
        m_phase = Phase::Pressed;
        m_pressChain = true;
        m_pressed = widget;
        m_accepter = widget;
        m_pressGlobal = event->globalPosition();
        m_pressTimestamp = event->timestamp();
        if (QWidget* moving = movingAround(widget)) {
            // A finger on a list or carousel still in motion only stops it: the press is the
            // moving view's, not what passes under the finger, and it is no tap.
            m_stopping = true;
            m_pressChain = false;
            m_accepter = targetOf(moving);
            send(m_accepter, QEvent::MouseButtonPress, m_pressGlobal, Qt::LeftButton,
                 Qt::LeftButton);
            return true;
        }
        return false;
    }

    bool moved(QWidget* widget, QMouseEvent* event) {
        m_pressChain = false;
        if (!(event->buttons() & Qt::LeftButton))
            return false;
        switch (m_phase) {
        case Phase::Idle:
        case Phase::Left:
            return false;
        case Phase::Dropped:
            return true;
        case Phase::Forwarding:
            forward(QEvent::MouseMove, event);
            return true;
        case Phase::Pressed:
            break;
        }
        if (appearedSincePress(widget))
            return true;
        const QPointF delta = event->globalPosition() - m_pressGlobal;
        if (!isPastTouchSlop(delta))
            // What passes under a finger that stopped a moving view hears nothing of it.
            return m_stopping;
        QWidget* taker = takerFor(delta);
        if (!taker && !m_stopping) {
            if (QWidget* keeper = keeperHoldingAccepter()) {
                handOver(keeper);
                forward(QEvent::MouseMove, event);
                return true;
            }
            if (keeperOfPressed()) {
                m_phase = Phase::Left;
                return false;
            }
        }
        if (!taker) {
            // Nothing moves that way: the press is no tap all the same, and the rest of it goes
            // nowhere.
            m_phase = Phase::Dropped;
            cancel(m_accepter);
            return true;
        }
        handOver(taker);
        forward(QEvent::MouseMove, event);
        return true;
    }

    bool released(QWidget* widget, QMouseEvent* event) {
        m_pressChain = false;
        if (event->button() != Qt::LeftButton)
            return false;
        const Phase phase = m_phase;
        if (phase == Phase::Forwarding) {
            forward(QEvent::MouseButtonRelease, event);
            reset();
            return true;
        }
        if (phase == Phase::Dropped) {
            reset();
            return true;
        }
        if (phase == Phase::Pressed && m_stopping) {
            // Lifted after it stopped the view, wherever: no tap.
            cancel(m_accepter);
            reset();
            return true;
        }
        if (phase == Phase::Pressed && isPastTouchSlop(event->globalPosition() - m_pressGlobal)) {
            // Lifted past the slop with no move reported between: no tap either.
            if (!keeperOfPressed()) {
                cancel(m_accepter);
                reset();
                return true;
            }
            if (QWidget* keeper = keeperHoldingAccepter()) {
                handOver(keeper);
                forward(QEvent::MouseButtonRelease, event);
                reset();
                return true;
            }
        }
        const bool late = phase == Phase::Pressed && appearedSincePress(widget);
        reset();
        return late;
    }

    void reset() {
        m_phase = Phase::Idle;
        m_pressChain = false;
        m_stopping = false;
        m_pressed = nullptr;
        m_accepter = nullptr;
        m_taker = nullptr;
        m_appeared.clear();
    }

    // Input that reaches a widget other than the pressed one (the pressed one went away) and
    // that appeared only after the press began.
    bool appearedSincePress(QWidget* widget) const {
        if (m_appeared.isEmpty() ||
            (m_pressed && (widget == m_pressed || widget->isAncestorOf(m_pressed))))
            return false;
        for (QWidget* w = widget; w; w = w->parentWidget()) {
            if (m_appeared.contains(w))
                return true;
            if (w->isWindow())
                break;
        }
        return false;
    }

    static bool keepsDrags(const QWidget* widget) { return widget->property(kKeepsDrags).toBool(); }

    // The nearest widget that keeps the drags begun on the pressed one: itself or one holding it.
    QWidget* keeperOfPressed() const {
        for (QWidget* w = m_pressed; w; w = w->isWindow() ? nullptr : w->parentWidget())
            if (keepsDrags(w))
                return w;
        return nullptr;
    }

    // That keeper, when what took the press lies inside it: a button on a pager moves the pager,
    // it does not drag itself.
    QWidget* keeperHoldingAccepter() const {
        QWidget* keeper = keeperOfPressed();
        return keeper && keeper != m_accepter && keeper->isAncestorOf(m_accepter) ? keeper
                                                                                  : nullptr;
    }

    static bool isMoving(const QWidget* widget) {
        if (auto* view = qobject_cast<const ScrollView*>(widget))
            return view->isCoasting();
        if (auto* carousel = qobject_cast<const Carousel*>(widget))
            return carousel->isScrolling();
        return false;
    }

    // The list or carousel around the pressed widget that is still moving by itself (coasting
    // after a fling, turning a page). A widget that keeps its drags keeps its presses too.
    static QWidget* movingAround(QWidget* pressed) {
        for (QWidget* w = pressed; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            if (keepsDrags(w))
                return nullptr;
            if (isMoving(w))
                return w;
        }
        return nullptr;
    }

    // Whether the scroll view's content can still move the way the finger moved.
    static bool canMove(const ScrollView* view, bool vertical, qreal toward) {
        const QPointF offset = view->contentOffset();
        const QPointF min = view->minimumContentOffset();
        const QPointF max = view->maximumContentOffset();
        const qreal at = vertical ? offset.y() : offset.x();
        // A finger moving down or right brings the content's start into view.
        if (toward > 0)
            return at > (vertical ? min.y() : min.x()) + kEdgeTolerance;
        return at < (vertical ? max.y() : max.x()) - kEdgeTolerance;
    }

    static bool bouncesAlong(const ScrollView* view, bool vertical) {
        if (!view->bounces())
            return false;
        const QPointF min = view->minimumContentOffset();
        const QPointF max = view->maximumContentOffset();
        return vertical ? view->alwaysBounceVertical() || max.y() > min.y() : max.x() > min.x();
    }

    QWidget* takerFor(QPointF delta) const {
        if (!m_pressed)
            return nullptr;
        QList<QWidget*> movers;
        // Up to the window, itself included: a scroll view may be shown as a window of its own.
        for (QWidget* w = m_pressed; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            if (keepsDrags(w))
                break;
            if (qobject_cast<ScrollView*>(w) || qobject_cast<Carousel*>(w))
                movers.append(w);
        }
        const bool vertical = isVerticalDrag(delta);
        const qreal toward = vertical ? delta.y() : delta.x();
        for (QWidget* mover : std::as_const(movers)) {
            if (auto* carousel = qobject_cast<Carousel*>(mover)) {
                if (!vertical && carousel->numberOfItems() > 0)
                    return carousel;
                continue;
            }
            auto* view = static_cast<ScrollView*>(mover);
            if (view->isScrollEnabled() && canMove(view, vertical, toward))
                return view;
        }
        // At the edge everywhere: the outermost that bounces takes the pull.
        for (auto it = movers.crbegin(); it != movers.crend(); ++it) {
            auto* view = qobject_cast<ScrollView*>(*it);
            if (view && view->isScrollEnabled() && bouncesAlong(view, vertical))
                return view;
        }
        return nullptr;
    }

    // Where the taker hears the mouse: a scroll view through its viewport.
    static QWidget* targetOf(QWidget* taker) {
        if (auto* view = qobject_cast<ScrollView*>(taker))
            return view->viewport();
        return taker;
    }

    void handOver(QWidget* taker) {
        m_phase = Phase::Forwarding;
        m_taker = taker;
        QWidget* accepter = m_accepter;
        if (accepter == taker || accepter == targetOf(taker))
            return;
        cancel(accepter);
        if (m_taker)
            send(targetOf(m_taker), QEvent::MouseButtonPress, m_pressGlobal, Qt::LeftButton,
                 Qt::LeftButton);
    }

    void cancel(QWidget* widget) {
        if (!widget)
            return;
        if (auto* view = qobject_cast<ScrollView*>(widget->parentWidget());
            view && view->viewport() == widget)
            widget = view;
        if (auto* view = qobject_cast<ScrollView*>(widget)) {
            view->cancelTouch();
        } else if (auto* carousel = qobject_cast<Carousel*>(widget)) {
            carousel->cancelTouch();
        } else if (qobject_cast<QAbstractButton*>(widget)) {
            // Let go far outside it: up again, not clicked.
            const QPointF away(-1e6, -1e6);
            QMouseEvent release(QEvent::MouseButtonRelease, away, away, away, Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            m_cancelling = widget;
            QCoreApplication::sendEvent(widget, &release);
            m_cancelling = nullptr;
        }
        // Anything else simply hears no more of this press.
    }

    void forward(QEvent::Type type, const QMouseEvent* event) {
        if (m_taker)
            send(targetOf(m_taker), type, event->globalPosition(), event->button(),
                 event->buttons());
        // The taker may have gone while it heard it.
        if (!m_taker)
            reset();
    }

    void send(QWidget* target, QEvent::Type type, QPointF global, Qt::MouseButton button,
              Qt::MouseButtons buttons) {
        if (!target)
            return;
        const QPointF local = target->mapFromGlobal(global);
        const QPointF inWindow = target->window()->mapFromGlobal(global);
        QMouseEvent event(type, local, inWindow, global, button, buttons, Qt::NoModifier);
        m_sending = true;
        QCoreApplication::sendEvent(target, &event);
        m_sending = false;
    }

    Phase m_phase = Phase::Idle;
    bool m_sending = false;
    const QObject* m_cancelling = nullptr;
    // The last mouse event was a press, which may still be going up its chain.
    bool m_pressChain = false;
    // The press went to a list or carousel in motion, which it stopped.
    bool m_stopping = false;
    QPointer<QWidget> m_pressed;
    QPointer<QWidget> m_accepter;
    QPointer<QWidget> m_taker;
    QPointF m_pressGlobal;
    quint64 m_pressTimestamp = 0;
    // Compared, never followed: what was shown while the finger was down.
    QSet<const QObject*> m_appeared;
};

} // namespace

namespace TouchRouter {

void install() {
    static QPointer<Router> installed;
    if (installed || !qApp)
        return;
    installed = new Router(qApp);
    qApp->installEventFilter(installed);
}

void setKeepsDrags(QWidget* widget, bool on) {
    widget->setProperty(kKeepsDrags, on);
}

} // namespace TouchRouter

} // namespace kit
