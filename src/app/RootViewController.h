#pragma once

#include "kit/screens/AlertView.h"
#include "kit/screens/NavigationController.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

class InFlightGuard;
class RootTabBar;

namespace kit {
class TabBarController;
struct Notification;
} // namespace kit

// The window's root: the navigation stack that every pushed screen goes onto, whose first screen is
// the tab bar, with the bar's look and its login gate of the Mine tab. It logs the customer in by
// itself once the push device token arrives, turns push notifications into alerts that open the
// page they name, and answers the request layer's session-expired alert.
class RootViewController : public kit::NavigationController, public kit::AlertViewDelegate {
    Q_OBJECT
public:
    explicit RootViewController(QWidget* parent = nullptr);
    ~RootViewController() override;

    kit::TabBarController* mainTabBarController() const { return m_tabBar; }
    RootTabBar* tabBarLook() const { return m_tabBarLook; }

    // The bundled pictures of the tab bar and of the screen it opens on.
    static QStringList picturesShownFirst();

    // The "page" of the latest notification shown as an alert.
    QString turnType() const { return m_turnType; }
    void setTurnType(const QString& turnType) { m_turnType = turnType; }

    // The tags of the alerts that push notifications bring, one with a page to open, one without.
    static constexpr int kNotificationAlertTag = 10;
    static constexpr int kNoticeAlertTag = 20;

    void viewDidLoad() override;

    // Logs in with the stored login, when a password is stored.
    void autoLogin();
    bool isAutoLoginInFlight() const;
    // The alert of a notification received while the app runs, and of one given directly (the
    // notification the app was launched from).
    void ruzazir(const kit::Notification& notification);
    void notifica(const QVariantMap& payload);

    // The text a notification shows: "aps"."alert", or its "body" when the alert is an object.
    static QString alertText(const QVariantMap& payload);
    // Whether a "page" names a screen that "去看看" opens.
    static bool opensPage(const QString& page);

    void alertViewClickedButtonAtIndex(kit::AlertView* alertView, int buttonIndex) override;

private:
    void openTurnPage();

    kit::TabBarController* m_tabBar = nullptr;
    RootTabBar* m_tabBarLook = nullptr;
    InFlightGuard* m_autoLoginGuard = nullptr;
    QString m_turnType;
};
