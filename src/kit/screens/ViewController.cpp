/*
 * Drives a screen's lifecycle and modal presentation. Four appearance states turn begin/end calls
 * into will/did callbacks, each passed down to appearanceChildren. presentViewController reparents
 * the new screen to the key window, links presenter, presented and covered screens, and begins
 * both transitions; its finish step, run at once or when the upward slide ends, hides the covered
 * screen and ends both. dismissViewControllerAnimated finds the presented screen, unlinks it,
 * reverses the transitions, and finishDismissal hides, ends and deletes it. Screens with no
 * container and no presenter take their lifecycle from show and hide events.
 */
#include "kit/screens/ViewController.h"

#include "kit/screens/NavigationController.h"
#include "kit/screens/TabBarController.h"
#include "kit/screens/Window.h"

#include <QPropertyAnimation>

namespace kit {

ViewController::ViewController(QWidget* parent)
    : QWidget(parent) {}

ViewController::~ViewController() = default;

void ViewController::loadViewIfNeeded() {
    if (m_viewLoaded)
        return;
    // The flag is set before viewDidLoad runs, so a call back into this from viewDidLoad returns
    // at once.
    m_viewLoaded = true;
    viewDidLoad();
}

ViewController* ViewController::owning(const QWidget* widget) {
    // The walk starts at the widget itself, so a ViewController passed in is its own answer.
    for (QWidget* w = const_cast<QWidget*>(widget); w; w = w->parentWidget())
        if (auto* controller = qobject_cast<ViewController*>(w))
            return controller;
    return nullptr;
}

NavigationController* ViewController::navigationController() const {
    // The walk starts at the parent, so a navigation controller never counts as its own.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* navigation = qobject_cast<NavigationController*>(w))
            return navigation;
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<TabBarController*>(w))
            return tabs;
    return nullptr;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        // The screen is loaded even when the appear call is then dropped as a repeat.
        loadViewIfNeeded();
        if (m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing)
            return;
        m_appearance = Appearance::Appearing;
        // Kept for the did-callback, since endAppearanceTransition takes no animated flag.
        m_lastAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (m_appearance == Appearance::Disappeared || m_appearance == Appearance::Disappearing)
            return;
        m_appearance = Appearance::Disappearing;
        m_lastAnimated = animated;
        viewWillDisappear(animated);
    }
    // The screen hears its will-callback before its children do; a dropped repeat above never
    // reaches them.
    for (ViewController* child : appearanceChildren())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_lastAnimated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_lastAnimated);
    } else {
        // An end with no transition under way does nothing, and the children are not told either.
        return;
    }
    for (ViewController* child : appearanceChildren())
        child->endAppearanceTransition();
}

bool ViewController::isManagedByContainer() const {
    // Presented screens and screens inside another screen are driven by calls, never by their own
    // show and hide.
    return m_presenting || owning(parentWidget()) != nullptr;
}

void ViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only a screen fully gone reacts, so a show while already appearing adds no second appear.
    if (!isManagedByContainer() && m_appearance == Appearance::Disappeared) {
        beginAppearanceTransition(true, false);
        endAppearanceTransition();
    }
}

void ViewController::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!isManagedByContainer() && m_appearance == Appearance::Appeared) {
        beginAppearanceTransition(false, false);
        endAppearanceTransition();
    }
}

ViewController* ViewController::presentationRoot() {
    ViewController* root = this;
    // Climbs to the outermost screen: presenting from a tab's screen covers the whole tab bar
    // controller.
    while (ViewController* up = owning(root->parentWidget()))
        root = up;
    return root;
}

void ViewController::presentViewController(ViewController* controller, bool animated,
                                           std::function<void()> completion) {
    Window* window = Window::keyWindow();
    // Nothing happens for a null or self target, no key window, a screen already presenting, or
    // one already presented.
    if (!controller || controller == this || !window || m_presented || controller->m_presenting)
        return;
    // A second presentation from the screen that is still on its way in or out would leave
    // two transitions fighting over one screen; the first one is finished at once.
    if (m_transition)
        m_transition->setCurrentTime(m_transition->totalDuration());

    ViewController* covered = presentationRoot();
    m_presented = controller;
    controller->m_presenting = this;
    controller->m_covered = covered;
    // From here the window owns the presented screen until dismissal deletes it.
    controller->setParent(window);
    controller->setGeometry(window->rect());

    // Begins come before show, so the showEvent sees a managed screen already appearing and adds
    // nothing.
    covered->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    controller->show();
    controller->raise();
    // Keeps the window's overlays, such as the status HUD, above the modal screen.
    window->raiseOverlays();

    // Either screen may be deleted before the slide ends; the guards make finish skip it.
    QPointer<ViewController> guardCovered = covered;
    QPointer<ViewController> guardPresented = controller;
    auto finish = [guardCovered, guardPresented, completion] {
        if (guardCovered) {
            // The covered screen is hidden only at the end so it stays visible under the sliding
            // screen.
            guardCovered->hide();
            guardCovered->endAppearanceTransition();
        }
        if (guardPresented)
            guardPresented->endAppearanceTransition();
        if (completion)
            completion();
    };
    if (!animated) {
        finish();
        return;
    }
    // With an 800-high window the screen slides from y 800 to 0 in 300 ms; parented to the screen,
    // the animation dies with it.
    auto* slide = new QPropertyAnimation(controller, "pos", controller);
    slide->setDuration(kModalDurationMs);
    slide->setStartValue(QPoint(0, window->height()));
    slide->setEndValue(QPoint(0, 0));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    // Moved below the window at once so it is not drawn in place before the slide starts.
    controller->move(0, window->height());
    controller->m_transition = slide;
    connect(slide, &QAbstractAnimation::finished, controller, finish);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void ViewController::dismissViewControllerAnimated(bool animated,
                                                   std::function<void()> completion) {
    ViewController* target = m_presented;
    // Without a presented screen, climbs from this screen through its owners to the first that was
    // presented, so a button deep inside a modal screen dismisses that screen.
    for (ViewController* w = this; !target && w; w = owning(w->parentWidget()))
        if (w->m_presenting)
            target = w;
    if (!target)
        return;
    // Screens presented above the one going away go with it.
    if (target->m_presented)
        target->m_presented->dismissViewControllerAnimated(false);
    if (target->m_transition)
        target->m_transition->setCurrentTime(target->m_transition->totalDuration());

    ViewController* presenting = target->m_presenting;
    ViewController* covered = target->m_covered;
    // Links are cut before the transitions, so a second dismissal finds nothing to dismiss.
    if (presenting)
        presenting->m_presented = nullptr;
    target->m_presenting = nullptr;
    target->m_covered = nullptr;

    target->beginAppearanceTransition(false, animated);
    if (covered) {
        covered->beginAppearanceTransition(true, animated);
        // Begun before shown, so an unmanaged covered screen's showEvent sees it appearing and
        // adds no second call.
        covered->show();
    }
    if (!animated) {
        finishDismissal(target, covered, std::move(completion));
        return;
    }
    auto* slide = new QPropertyAnimation(target, "pos", target);
    slide->setDuration(kModalDurationMs);
    slide->setStartValue(target->pos());
    // Slides down by its own height, just out of the window.
    slide->setEndValue(QPoint(0, target->height()));
    slide->setEasingCurve(QEasingCurve::InCubic);
    target->m_transition = slide;
    QPointer<ViewController> guardCovered = covered;
    // The target is the connection's context, so the handler never runs after the target is
    // destroyed.
    connect(slide, &QAbstractAnimation::finished, target, [target, guardCovered, completion] {
        finishDismissal(target, guardCovered, completion);
    });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void ViewController::finishDismissal(ViewController* presented, ViewController* covered,
                                     std::function<void()> completion) {
    // Hidden while disappearing, so hideEvent adds no call; deleteLater lets the handler that got
    // here return before deletion.
    presented->hide();
    presented->endAppearanceTransition();
    if (covered)
        covered->endAppearanceTransition();
    presented->deleteLater();
    if (completion)
        completion();
}

} // namespace kit
