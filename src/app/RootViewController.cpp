#include "app/RootViewController.h"

#include "kit/TabBarController.h"

RootViewController::RootViewController(QWidget* parent)
    : kit::NavigationController(new kit::TabBarController, parent)
{
    setObjectName(QStringLiteral("RootViewController"));
    m_tabBar = static_cast<kit::TabBarController*>(viewControllers().constFirst());
}

RootViewController::~RootViewController() = default;

void RootViewController::alertViewClickedButtonAtIndex(kit::AlertView* alertView, int buttonIndex)
{
    Q_UNUSED(alertView);
    Q_UNUSED(buttonIndex);
    // "确定" on the session-expired alert leads to the login screen, which comes with the account
    // screens; until then both buttons only close the alert.
}
