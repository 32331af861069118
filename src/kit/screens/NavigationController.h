#pragma once

#include "kit/screens/ViewController.h"

#include <QList>
#include <QPoint>
#include <QPointer>

class QPropertyAnimation;
class QParallelAnimationGroup;

namespace kit {

// A stack of screens, the top one shown. It owns every screen on its stack; a popped screen is
// deleted once it has slid away. It draws no bar of its own (the app's screens draw theirs), and
// a drag that starts at the left edge of the top screen pops it.
//
// While a screen slides in or out, the two screens taking part take no presses: a second tap on
// the row or button that started a push (or a pop) would otherwise push (or pop) again, leaving
// a screen twice on the stack. Pushes and pops asked by code are never refused: one asked during
// a slide finishes that slide first.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    explicit NavigationController(ViewController* root = nullptr, QWidget* parent = nullptr);
    ~NavigationController() override;

    void pushViewController(ViewController* controller, bool animated);
    // Each returns the screens taken off (deleted when their slide ends; empty when nothing
    // could be popped).
    QList<QPointer<ViewController>> popViewControllerAnimated(bool animated);
    QList<QPointer<ViewController>> popToRootViewControllerAnimated(bool animated);
    QList<QPointer<ViewController>> popToViewController(ViewController* controller, bool animated);

    QList<ViewController*> viewControllers() const;
    ViewController* topViewController() const;

    bool isNavigationBarHidden() const { return m_navigationBarHidden; }
    void setNavigationBarHidden(bool hidden) { m_navigationBarHidden = hidden; }
    bool isInteractivePopEnabled() const { return m_interactivePopEnabled; }
    void setInteractivePopEnabled(bool enabled) { m_interactivePopEnabled = enabled; }
    bool isTransitioning() const { return !m_transition.isNull(); }

    static constexpr int kPushDurationMs = 300;
    // Width of the strip at the left edge where a back drag may start, and how far it must go.
    static constexpr int kEdgeWidth = 20;
    static constexpr int kEdgeDragDistance = 60;

protected:
    QList<ViewController*> appearanceChildren() const override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finishTransition();
    bool takesPartInTransition(const QWidget* widget) const;
    void transition(ViewController* from, ViewController* to, bool forward, bool animated,
                    QList<QPointer<ViewController>> removed);

    QList<QPointer<ViewController>> m_stack;
    QPointer<QParallelAnimationGroup> m_transition;
    QPointer<ViewController> m_transitionFrom;
    QPointer<ViewController> m_transitionTo;
    bool m_navigationBarHidden = true;
    bool m_interactivePopEnabled = true;
    bool m_edgeTracking = false;
    bool m_edgeDragging = false;
    QPoint m_edgeStart;
};

} // namespace kit
