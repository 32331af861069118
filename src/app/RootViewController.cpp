#include "app/RootViewController.h"

#include "account/invitations/MyInvitationViewController.h"
#include "account/login/LoginSettings.h"
#include "account/login/LoginViewController.h"
#include "account/messages/MyMessageListViewController.h"
#include "account/mine/MineViewController.h"
#include "app/AppDelegate.h"
#include "app/RootTabBar.h"
#include "discovery/home/HomePageViewController.h"
#include "discovery/news/InformationViewController.h"
#include "kit/core/NotificationCenter.h"
#include "kit/data/JsonRead.h"
#include "kit/screens/TabBarController.h"
#include "kit/services/AnalyticsService.h"
#include "net/HttpClient.h"
#include "net/InFlightGuard.h"
#include "session/QVBUserInfo.h"
#include "ui/Images.h"
#include "ui/NotificationNames.h"
#include "ui/ScreenHooks.h"
#include "wallet/orders/WaitPayViewController.h"
#include "wallet/records/MyWalletDetailViewController.h"

#include <QIcon>
#include <QJsonObject>

namespace {

const QString kInfomation = QStringLiteral("infomation");
const QString kFeedback = QStringLiteral("feedback");
const QString kWithdraw = QStringLiteral("withdraw");
const QString kOrder = QStringLiteral("order");

// The record kinds of the wallet records screen that notifications open.
constexpr int kCashbackRecords = 1;
constexpr int kWithdrawalRecords = 3;

struct Tab {
    QString title;
    QString image; // and image + "_selected" while the tab is chosen
};

QList<Tab> tabs() {
    return {{QStringLiteral("首页"), QStringLiteral("tab_home")},
            {QStringLiteral("资讯"), QStringLiteral("tab_news")},
            {QStringLiteral("我的"), QStringLiteral("tab_mine")}};
}

QString selectedImage(const Tab& tab) {
    return tab.image + QStringLiteral("_selected");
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
    m_autoLoginGuard = new InFlightGuard(this);

    const QList<Tab> items = tabs();
    kit::ViewController* news = new InformationViewController;
    news->setTitle(items.at(1).title);
    m_tabBar->setViewControllers({new HomePageViewController, news, new MineViewController});
    for (int i = 0; i < items.size(); ++i)
        m_tabBar->setTabItem(i, items.at(i).title, QIcon(ui::imageNamed(items.at(i).image)),
                             QIcon(ui::imageNamed(selectedImage(items.at(i)))));
    m_tabBar->setSelectedIndex(0);
    m_tabBarLook = new RootTabBar(m_tabBar);
}

QStringList RootViewController::picturesShownFirst() {
    QStringList names;
    for (const Tab& tab : tabs())
        names << tab.image << selectedImage(tab);
    return names + HomePageViewController::picturesShownFirst();
}

RootViewController::~RootViewController() = default;

void RootViewController::viewDidLoad() {
    kit::NavigationController::viewDidLoad();
    m_tabBarLook->applyAppearance();
    kit::NotificationCenter& center = kit::NotificationCenter::defaultCenter();
    center.addObserver(this, NotificationNames::kRudadIzareruReriru,
                       [this](const kit::Notification& notification) { ruzazir(notification); });
    center.addObserver(this, NotificationNames::kAutoLoginAfterGetDeviceToken,
                       [this](const kit::Notification&) { autoLogin(); });
}

bool RootViewController::isAutoLoginInFlight() const {
    return m_autoLoginGuard->isInFlight();
}

void RootViewController::autoLogin() {
    const QString digest = LoginSettings::passwordDigest();
    const QString name = LoginSettings::userName();
    // A password without the name it belongs to (a settings file lost or damaged) logs no one in.
    if (digest.isNull() || name.trimmed().isEmpty())
        return;
    const quint64 loginChanges = QVBUserInfo::shareUserInfos()->loginChanges();
    // A read: a login whose answer never comes opens no session that the app keeps. The
    // platform may hand over the token again while the first login is on its way: that login
    // stands for both.
    HttpClient::read(
        *m_autoLoginGuard, this, QStringLiteral("user/login"),
        LoginViewController::loginParameters(name, digest),
        [this, name, digest, loginChanges](const kit::HttpOperation&, const QJsonValue& response) {
            if (!HttpClient::isSuccessResponse(response))
                return;
            const QJsonValue user = response.toObject().value(QStringLiteral("data"));
            if (!user.isObject())
                return;
            // A logout, a login by hand or another stored account since the request left make
            // this answer stale: it must not reopen or replace that session.
            QVBUserInfo* session = QVBUserInfo::shareUserInfos();
            if (session->loginChanges() != loginChanges || LoginSettings::userName() != name ||
                LoginSettings::passwordDigest() != digest)
                return;
            session->setCurrentLogined(true);
            session->setUserinfoWithdic(user.toObject());
            kit::AnalyticsService::shared().signIn(session->userid());
            if (session->islaunchFormNotifi()) {
                // Cleared first, so that the launch notification is shown once whatever its
                // alert leads to.
                const QVariantMap payload = session->notificationParms();
                session->setIslaunchFormNotifi(false);
                notifica(payload);
            }
        },
        {});
}

void RootViewController::ruzazir(const kit::Notification& notification) {
    notifica(notification.userInfo);
}

void RootViewController::notifica(const QVariantMap& payload) {
    if (!QVBUserInfo::shareUserInfos()->currentLogined())
        return;
    setTurnType(
        stringOrDefault(QJsonObject::fromVariantMap(payload), QStringLiteral("page"), QString()));
    const QString text = alertText(payload);
    kit::AlertView* alert = nullptr;
    if (opensPage(m_turnType)) {
        alert = new kit::AlertView(QStringLiteral("提醒"), text, this, QStringLiteral("取消"),
                                   {QStringLiteral("去看看")});
        alert->setTag(kNotificationAlertTag);
    } else {
        alert = new kit::AlertView(QStringLiteral("提醒"), text, this, QStringLiteral("知道了"));
        alert->setTag(kNoticeAlertTag);
    }
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->show();
}

QString RootViewController::alertText(const QVariantMap& payload) {
    const QJsonObject aps =
        QJsonObject::fromVariantMap(payload).value(QStringLiteral("aps")).toObject();
    const QJsonValue alert = aps.value(QStringLiteral("alert"));
    // A notification may carry its alert as a dictionary whose "body" is the text.
    if (alert.isObject())
        return stringOrDefault(alert.toObject(), QStringLiteral("body"), QString());
    return stringOrDefault(aps, QStringLiteral("alert"), QString());
}

bool RootViewController::opensPage(const QString& page) {
    return page == kInfomation || page == kFeedback || page == kWithdraw || page == kOrder;
}

void RootViewController::alertViewClickedButtonAtIndex(kit::AlertView* alertView, int buttonIndex) {
    if (buttonIndex != 1 || !alertView)
        return;
    if (alertView->tag() == kNotificationAlertTag) {
        openTurnPage();
        return;
    }
    // The notice alert offers nothing to open; the session-expired alert has no tag of its own.
    if (alertView->tag() == kNoticeAlertTag)
        return;
    ScreenHooks::presentLoginController(this);
}

void RootViewController::openTurnPage() {
    kit::ViewController* page = nullptr;
    if (m_turnType == kInfomation) {
        page = new MyMessageListViewController;
    } else if (m_turnType == kFeedback || m_turnType == kWithdraw) {
        auto* records = new MyWalletDetailViewController;
        records->setSelectType(m_turnType == kFeedback ? kCashbackRecords : kWithdrawalRecords);
        page = records;
    } else if (m_turnType == kOrder) {
        page = new WaitPayViewController;
    }
    if (page)
        pushViewController(page, true);
}
