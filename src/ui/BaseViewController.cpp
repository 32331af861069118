/*
 * Keeps a process-wide table of screen factories by identifier and gives each screen the app's
 * navigation bar. The bar is placed in viewDidLoad and kept at the screen's full width on each
 * resize; leaving the screen dismisses the shared status overlay.
 */
#include "ui/BaseViewController.h"

#include "kit/screens/StatusOverlay.h"

#include "ui/BaseNavigationBar.h"
#include "ui/Colors.h"

#include <QHash>

namespace {
QHash<QString, BaseViewController::Factory>& registeredControllers() {
    // Built on first use, so registration during another file's static initialisation finds it
    // ready.
    static QHash<QString, BaseViewController::Factory> factories;
    return factories;
}
} // namespace

void BaseViewController::registerController(const QString& identifier, Factory factory) {
    // An empty factory unregisters the identifier; registering an identifier again replaces its
    // earlier factory.
    if (factory)
        registeredControllers().insert(identifier, std::move(factory));
    else
        registeredControllers().remove(identifier);
}

kit::ViewController* BaseViewController::controllerWithIdentifier(const QString& identifier) {
    const Factory factory = registeredControllers().value(identifier);
    // Each call makes a new screen through the factory; an unknown identifier gives null.
    return factory ? factory() : nullptr;
}

BaseViewController::BaseViewController(QWidget* parent)
    : kit::ViewController(parent) {}

BaseViewController::~BaseViewController() = default;

void BaseViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    m_naviBar = BaseNavigationBar::navigationBar();
    // As the screen's child the bar is deleted with it; a reparented widget stays hidden until
    // show() is called.
    m_naviBar->setParent(this);
    m_naviBar->setBaseColor(ui::navigationBaseColor());
    m_naviBar->setGeometry(0, 0, width(), BaseNavigationBar::kHeight);
    m_naviBar->show();

    // The screen's background is the style sheet's.
    setAttribute(Qt::WA_StyledBackground);
}

void BaseViewController::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    // The overlay is the app's, not the screen's: whoever showed it, it must not outlive the
    // screen it was shown over.
    kit::StatusOverlay::dismiss();
}

void BaseViewController::resizeEvent(QResizeEvent* event) {
    kit::ViewController::resizeEvent(event);
    // Null until viewDidLoad has run.
    if (m_naviBar)
        m_naviBar->setGeometry(0, 0, width(), BaseNavigationBar::kHeight);
}
