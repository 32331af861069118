#pragma once

#include "kit/screens/TabBarController.h"

#include <QObject>

// The root's tab bar: its look (accent titles, the selected tab's title in bold, an accent line
// along its top) and the gate that keeps a logged-out customer out of the Mine tab, choosing it
// opens the login screen over the home tab instead.
class RootTabBar : public QObject, public kit::TabBarControllerDelegate {
    Q_OBJECT
public:
    explicit RootTabBar(kit::TabBarController* tabs);
    ~RootTabBar() override;

    // Gives the bar its look; once its window is there, as the line spans the window.
    void applyAppearance();

    bool shouldSelectViewController(kit::TabBarController* tabBarController,
                                    kit::ViewController* viewController) override;

private:
    kit::TabBarController* m_tabs;
    bool m_styled = false;
};
