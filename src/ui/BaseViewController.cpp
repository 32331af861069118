#include "ui/BaseViewController.h"

#include "kit/StatusOverlay.h"

#include "ui/BaseNavigationBar.h"
#include "ui/Colors.h"

BaseViewController::BaseViewController(QWidget* parent)
    : kit::ViewController(parent) {}

BaseViewController::~BaseViewController() = default;

void BaseViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    m_naviBar = BaseNavigationBar::navigationBar();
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
    if (m_naviBar)
        m_naviBar->setGeometry(0, 0, width(), BaseNavigationBar::kHeight);
}
