#pragma once

#include "kit/AlertView.h"
#include "kit/NavigationController.h"

#include <QString>

namespace kit {
class TabBarController;
}

// The window's root: the navigation stack that every pushed screen goes onto, whose first screen
// is the tab bar. It also answers the request layer's session-expired alert.
class RootViewController : public kit::NavigationController, public kit::AlertViewDelegate {
    Q_OBJECT
public:
    explicit RootViewController(QWidget* parent = nullptr);
    ~RootViewController() override;

    kit::TabBarController* mainTabBarController() const { return m_tabBar; }

    QString turnType() const { return m_turnType; }
    void setTurnType(const QString& turnType) { m_turnType = turnType; }

    // The tags of the alerts that push notifications bring, one with a page to open, one without.
    static constexpr int kNotificationAlertTag = 10;
    static constexpr int kNoticeAlertTag = 20;

    void alertViewClickedButtonAtIndex(kit::AlertView* alertView, int buttonIndex) override;

private:
    kit::TabBarController* m_tabBar = nullptr;
    QString m_turnType;
};
