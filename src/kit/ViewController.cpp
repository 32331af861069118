/*
 * Runs the screen lifecycle and one level of modal presentation: a screen presents at most one
 * other, and the two point at each other until dismissal. Presenting reparents the screen to the
 * key window, fills it, runs viewDidLoad once and the appear calls around showing it; dismissal
 * runs the disappear calls, clears both links and deletes the presented screen later.
 */
#include "kit/ViewController.h"

#include "kit/Window.h"

namespace kit {

ViewController::ViewController(QWidget* parent) : QWidget(parent) {}

ViewController::~ViewController()
{
    // A presented screen destroyed before dismissal unlinks itself so its presenter can present
    // again.
    if (m_presenting && m_presenting->m_presented == this)
        m_presenting->m_presented = nullptr;
}

void ViewController::loadViewIfNeeded()
{
    if (m_viewLoaded)
        return;
    m_viewLoaded = true;
    viewDidLoad();
}

ViewController* ViewController::owning(const QWidget* widget)
{
    for (QWidget* w = const_cast<QWidget*>(widget); w; w = w->parentWidget())
        if (auto* controller = qobject_cast<ViewController*>(w))
            return controller;
    return nullptr;
}

void ViewController::presentViewController(ViewController* controller, bool animated,
                                           std::function<void()> completion)
{
    Window* window = Window::keyWindow();
    // Without a screen or key window, or while one is already presented, nothing happens and the
    // completion is not called.
    if (!controller || !window || m_presented)
        return;
    m_presented = controller;
    controller->m_presenting = this;
    controller->setParent(window);
    controller->setGeometry(window->rect());
    controller->loadViewIfNeeded();
    controller->viewWillAppear(animated);
    controller->show();
    controller->raise();
    // Overlays such as the call notice stay above the new screen.
    window->raiseOverlays();
    controller->viewDidAppear(animated);
    if (completion)
        completion();
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    // Called on the presented screen or on the one presenting it, as on the phone.
    ViewController* presented = m_presented ? m_presented : this;
    ViewController* presenting = presented->m_presenting;
    // A screen that was never presented does nothing, and its completion is not called.
    if (!presenting)
        return;
    presented->viewWillDisappear(animated);
    presented->hide();
    presented->viewDidDisappear(animated);
    presenting->m_presented = nullptr;
    presented->m_presenting = nullptr;
    // Deleted later so the caller, possibly this very screen, can return first.
    presented->deleteLater();
    if (completion)
        completion();
}

} // namespace kit
