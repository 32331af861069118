/*
 * Lists the user's unpaid orders ten a page and lets each be paid or cancelled. A PagedRecordList
 * fetches user/order/get with searchFlag 1 and feeds the table, whose cells send pay taps to
 * showPayView and cancel taps to askToCancel. Paying goes through one PayView overlay, made on
 * first use and laid over the navigation view; it calls paysuccess to reload. Cancelling first
 * asks through an alert and keeps the tapped order in m_pendingCancel until the answer, then posts
 * user/order/confirm with flag false. Page 1 reloads on each appearance, after a payment and after
 * any cancel reply.
 */
#include "wallet/orders/WaitPayViewController.h"

#include "kit/lists/PullRefreshControl.h"
#include "kit/screens/JAlertViewHelper.h"
#include "kit/screens/NavigationController.h"
#include "net/HttpClient.h"
#include "net/InFlightGuard.h"
#include "session/QVBUserInfo.h"
#include "ui/BaseNavigationBar.h"
#include "ui/ChangeFollower.h"
#include "ui/ChangeNotice.h"
#include "ui/ListScreen.h"
#include "ui/NotificationNames.h"
#include "wallet/orders/PayView.h"
#include "wallet/orders/WaitPayTableViewCell.h"

WaitPayViewController::WaitPayViewController(QWidget* parent)
    : BaseViewController(parent)
    , m_cancelGuard(new InFlightGuard(this)) {}

WaitPayViewController::~WaitPayViewController() {
    // The overlay lies on the navigation view, not on this screen, but it is this screen's.
    delete m_payView.data();
    // The alert deletes itself on close and the QPointer then reads null, so this delete only acts
    // on an alert still open.
    delete m_cancelAlert.data();
}

void WaitPayViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("待付款"));
    m_tableView = ui::addListTable(this, QStringLiteral("waitPayTable"), this, this);
    m_orderList = ui::addUserRecordList(m_tableView, QStringLiteral("user/order/get"), kPageSize,
                                        PagedRecordList::modelsOf<OrderModel>(),
                                        {.emptyText = QStringLiteral("暂无历史记录"),
                                         .failureText = QStringLiteral("网络连接不好")},
                                        {{QStringLiteral("searchFlag"), QStringLiteral("1")}});
    // Follows kOrderStateChanged, the same notice cancelOrder attaches to its request through
    // postWhenStored.
    ChangeFollower::follow(this, m_orderList, {NotificationNames::kOrderStateChanged});
}

void WaitPayViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Each appearance reloads page 1, so orders paid or cancelled on other screens drop out.
    m_orderList->beginRefreshing();
}

OrderList WaitPayViewController::dataSouceArray() const {
    // Before viewDidLoad there is no list: the screen reports no orders and page 1.
    return m_orderList ? m_orderList->itemsAs<OrderModel>() : OrderList();
}

int WaitPayViewController::page() const {
    return m_orderList ? m_orderList->page() : 1;
}

void WaitPayViewController::waitPayOrderRequest(bool isHeader) {
    if (isHeader)
        m_orderList->reload();
    else
        m_orderList->loadNextPage();
}

// The overlay is made without a parent. showPayView gives it one, and the destructor deletes it
// when it still exists.
PayView* WaitPayViewController::payView() {
    if (!m_payView) {
        m_payView = new PayView;
        m_payView->setDelegate(this);
    }
    return m_payView;
}

void WaitPayViewController::showPayView(const std::shared_ptr<OrderModel>& order) {
    if (!order)
        return;
    PayView* overlay = payView();
    // Covers the whole navigation view when there is one, so the bar is covered too; otherwise
    // only this screen.
    QWidget* cover = navigationController() ? static_cast<QWidget*>(navigationController())
                                            : static_cast<QWidget*>(this);
    // Reparents only when the cover changed. A widget's setParent hides it, so show() below is
    // still needed on every call.
    if (overlay->parentWidget() != cover)
        overlay->setParent(cover);
    overlay->setDataModel(order);
    // The geometry is taken again on each show, so the overlay matches the cover's size at that
    // moment.
    overlay->setGeometry(cover->rect());
    overlay->show();
    overlay->raise();
}

void WaitPayViewController::paysuccess() {
    m_orderList->beginRefreshing();
}

void WaitPayViewController::askToCancel(const std::shared_ptr<OrderModel>& order) {
    // A second cancel tap while the alert is up is dropped, so at most one order waits in
    // m_pendingCancel.
    if (!order || m_cancelAlert)
        return;
    m_pendingCancel = order;
    auto* alert = new kit::AlertView(QStringLiteral("提醒"), QStringLiteral("您确认取消该订单吗"),
                                     this, QStringLiteral("不，点错了"), {QStringLiteral("确定")});
    // Deletes itself on close; m_cancelAlert then reads null and the next cancel tap can open a
    // new alert.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    m_cancelAlert = alert;
    alert->show();
}

void WaitPayViewController::alertViewClickedButtonAtIndex(kit::AlertView* alertView,
                                                          int buttonIndex) {
    // The screen is delegate to its alerts; only the cancel alert's answer is handled here.
    if (alertView != m_cancelAlert)
        return;
    // The pending order is taken out whatever the answer. Only button index 1, "确定", goes on to
    // cancel; any other index just drops the order.
    std::shared_ptr<OrderModel> order = std::move(m_pendingCancel);
    m_pendingCancel.reset();
    if (buttonIndex == 1 && order)
        cancelOrder(order);
}

void WaitPayViewController::cancelOrder(const std::shared_ptr<OrderModel>& order) {
    // The order is cancelled through user/order/confirm with flag "false", plus the session token.
    const QVariantMap parameters =
        QVBUserInfo::withSessionToken({{QStringLiteral("orderId"), order->orderId},
                                       {QStringLiteral("flag"), QStringLiteral("false")}});
    HttpClient::change(
        *m_cancelGuard, this, QStringLiteral("user/order/confirm"), parameters,
        ui::postWhenStored(NotificationNames::kOrderStateChanged),
        [this](const kit::HttpOperation&, const QJsonValue& response) {
            if (HttpClient::isSuccessResponse(response))
                JAlertViewHelper::shareAlterHelper()->showTint(QStringLiteral("取消成功"), 1.5);
            // A refused cancel reloads too: the order may have changed on the server.
            m_orderList->beginRefreshing();
        },
        nullptr);
}

int WaitPayViewController::numberOfRowsInSection(kit::TableView*, int) {
    return m_orderList ? int(m_orderList->count()) : 0;
}

kit::TableViewCell* WaitPayViewController::cellForRowAtIndexPath(kit::TableView* table,
                                                                 const kit::IndexPath& indexPath) {
    // Reuses a row from the table when one is free, else makes one.
    auto* cell = qobject_cast<WaitPayTableViewCell*>(
        table->dequeueReusableCellWithIdentifier(WaitPayTableViewCell::indentify()));
    if (!cell)
        cell = WaitPayTableViewCell::newCell();
    cell->setDataModel(m_orderList->itemAt<OrderModel>(indexPath.row));
    // Both actions are set again on every bind. They capture this, which the cells outlive only
    // inside this screen's table.
    cell->setPayAction([this](const std::shared_ptr<OrderModel>& order) { showPayView(order); });
    cell->setCancelAction([this](const std::shared_ptr<OrderModel>& order) { askToCancel(order); });
    return cell;
}

qreal WaitPayViewController::heightForRowAtIndexPath(kit::TableView*, const kit::IndexPath&) {
    return WaitPayTableViewCell::kRowHeight;
}
