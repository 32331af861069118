#include "app/RootViewController.h"

#include "account/invitations/MyInvitationViewController.h"
#include "account/login/LoginViewController.h"
#include "account/mine/MineViewController.h"
#include "discovery/HomePageViewController.h"
#include "discovery/InformationViewController.h"
#include "kit/TabBarController.h"
#include "ui/Images.h"
#include "ui/ScreenHooks.h"

#include <QIcon>

namespace {

QIcon tabImage(const QString& name) {
    return QIcon(ui::imageNamed(name));
}

} // namespace

RootViewController::RootViewController(QWidget* parent)
    : kit::NavigationController(new kit::TabBarController, parent) {
    setObjectName(QStringLiteral("RootViewController"));
    // The account's screens that the home tab, the request layer and the wallet open without
    // knowing them.
    ScreenHooks::setLoginController([] { return LoginViewController::controller(); });
    ScreenHooks::setInvitationController([] { return new MyInvitationViewController; });
    m_tabBar = static_cast<kit::TabBarController*>(viewControllers().constFirst());

    kit::ViewController* news = new InformationViewController;
    news->setTitle(QStringLiteral("资讯"));
    m_tabBar->setViewControllers({new HomePageViewController, news, new MineViewController});
    m_tabBar->setTabItem(0, QStringLiteral("首页"), tabImage(QStringLiteral("tab_home")),
                         tabImage(QStringLiteral("tab_home_selected")));
    m_tabBar->setTabItem(1, QStringLiteral("资讯"), tabImage(QStringLiteral("tab_news")),
                         tabImage(QStringLiteral("tab_news_selected")));
    m_tabBar->setTabItem(2, QStringLiteral("我的"), tabImage(QStringLiteral("tab_mine")),
                         tabImage(QStringLiteral("tab_mine_selected")));
    m_tabBar->setSelectedIndex(0);
}

RootViewController::~RootViewController() = default;

void RootViewController::alertViewClickedButtonAtIndex(kit::AlertView* alertView, int buttonIndex) {
    if (buttonIndex != 1 || !alertView)
        return;
    // The notification alerts have tags of their own; the session-expired alert has none.
    if (alertView->tag() == kNotificationAlertTag || alertView->tag() == kNoticeAlertTag)
        return;
    ScreenHooks::presentLoginController(this);
}
