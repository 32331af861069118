/*
 * Runs one list screen for cancelled or completed orders. viewDidLoad builds the table and, for
 * select type 2 or 3 only, a paged record list that sends searchFlag with that type. The screen is
 * the table's data source and delegate and reads every row from that list. Title and select type
 * must be set before viewDidLoad, which reads both once. Each appearance refreshes the list, and
 * the order-state notice also reaches it through ChangeFollower.
 */
#include "wallet/orders/MyOrderYetCancelViewController.h"

#include "ui/BaseNavigationBar.h"
#include "ui/ChangeFollower.h"
#include "ui/ListScreen.h"
#include "ui/NotificationNames.h"
#include "wallet/orders/CancelOrderTableViewCell.h"

MyOrderYetCancelViewController::MyOrderYetCancelViewController(QWidget* parent)
    : BaseViewController(parent) {}

MyOrderYetCancelViewController::~MyOrderYetCancelViewController() = default;

void MyOrderYetCancelViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(m_orderTitle);
    m_tableView = ui::addListTable(this, QStringLiteral("orderTable"), this, this);
    // With any other type no record list exists, so every accessor below falls back to empty: zero
    // rows, page 1, no models.
    if (m_selectType != kCancelled && m_selectType != kCompleted)
        return;
    // The completed list says a failure too: a failed reload should not look like a list that is
    // simply empty.
    m_orderList =
        ui::addUserRecordList(m_tableView, QStringLiteral("user/order/get"), kPageSize,
                              PagedRecordList::modelsOf<OrderModel>(),
                              {.emptyText = QStringLiteral("暂无历史记录"),
                               .failureText = QStringLiteral("网络连接不好")},
                              {{QStringLiteral("searchFlag"), QString::number(m_selectType)}});
    ChangeFollower::follow(this, m_orderList, {NotificationNames::kOrderStateChanged});
}

void MyOrderYetCancelViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Refreshes on every appearance, not just the first, so returning to this screen asks for the
    // orders again.
    if (m_orderList)
        m_orderList->beginRefreshing();
}

OrderList MyOrderYetCancelViewController::dataSouceArray() const {
    return m_orderList ? m_orderList->itemsAs<OrderModel>() : OrderList();
}

int MyOrderYetCancelViewController::page() const {
    return m_orderList ? m_orderList->page() : 1;
}

void MyOrderYetCancelViewController::CancelOrderRequest(bool isHeader) {
    if (m_selectType == kCancelled)
        request(isHeader);
}

void MyOrderYetCancelViewController::yetPayOrderRequest(bool isHeader) {
    if (m_selectType == kCompleted)
        request(isHeader);
}

void MyOrderYetCancelViewController::request(bool isHeader) {
    if (!m_orderList)
        return;
    // isHeader true restarts from the first page, as a pull-down does; false appends the next
    // page.
    if (isHeader)
        m_orderList->reload();
    else
        m_orderList->loadNextPage();
}

int MyOrderYetCancelViewController::numberOfRowsInSection(kit::TableView*, int) {
    return m_orderList ? int(m_orderList->count()) : 0;
}

kit::TableViewCell*
MyOrderYetCancelViewController::cellForRowAtIndexPath(kit::TableView* table,
                                                      const kit::IndexPath& indexPath) {
    auto* cell = qobject_cast<CancelOrderTableViewCell*>(
        table->dequeueReusableCellWithIdentifier(CancelOrderTableViewCell::indentify()));
    if (!cell)
        cell = CancelOrderTableViewCell::newCell();
    // Without a record list the cell gets null and is cleared, so it is never left showing the
    // order it held before reuse.
    cell->setDataModel(m_orderList ? m_orderList->itemAt<OrderModel>(indexPath.row) : nullptr);
    return cell;
}

qreal MyOrderYetCancelViewController::heightForRowAtIndexPath(kit::TableView*,
                                                              const kit::IndexPath&) {
    return CancelOrderTableViewCell::kRowHeight;
}
