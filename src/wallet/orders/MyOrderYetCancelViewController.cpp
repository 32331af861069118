#include "wallet/orders/MyOrderYetCancelViewController.h"

#include "session/QVBUserInfo.h"
#include "ui/BaseNavigationBar.h"
#include "ui/PagedRecordList.h"
#include "wallet/orders/CancelOrderTableViewCell.h"

MyOrderYetCancelViewController::MyOrderYetCancelViewController(QWidget* parent)
    : BaseViewController(parent) {}

MyOrderYetCancelViewController::~MyOrderYetCancelViewController() = default;

void MyOrderYetCancelViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(m_orderTitle);
    m_tableView = new kit::TableView(kit::TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("orderTable"));
    m_tableView->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setGeometry(0, BaseNavigationBar::kHeight, width(),
                             height() - BaseNavigationBar::kHeight);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
    if (m_selectType != kCancelled && m_selectType != kCompleted)
        return;
    PagedRecordList::Request request;
    request.path = QStringLiteral("user/order/get");
    request.pageSize = kPageSize;
    const QString searchFlag = QString::number(m_selectType);
    request.parameters = [searchFlag] {
        return QVariantMap{{QStringLiteral("token"), QVBUserInfo::shareUserInfos()->token()},
                           {QStringLiteral("searchFlag"), searchFlag}};
    };
    PagedRecordList::Placeholder placeholder;
    placeholder.emptyText = QStringLiteral("暂无历史记录");
    // The completed list says so too: a failed reload should not look like a list that is
    // simply empty.
    placeholder.failureText = QStringLiteral("网络连接不好");
    m_orderList = new PagedRecordList(m_tableView, request, PagedRecordList::modelsOf<OrderModel>(),
                                      placeholder);
}

void MyOrderYetCancelViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (m_orderList)
        m_orderList->beginRefreshing();
}

OrderList MyOrderYetCancelViewController::dataSouceArray() const {
    OrderList orders;
    if (!m_orderList)
        return orders;
    for (qsizetype i = 0; i < m_orderList->count(); ++i)
        orders.append(m_orderList->itemAt<OrderModel>(i));
    return orders;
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
    cell->setDataModel(m_orderList ? m_orderList->itemAt<OrderModel>(indexPath.row) : nullptr);
    return cell;
}

qreal MyOrderYetCancelViewController::heightForRowAtIndexPath(kit::TableView*,
                                                              const kit::IndexPath&) {
    return CancelOrderTableViewCell::kRowHeight;
}

void MyOrderYetCancelViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    if (m_tableView)
        m_tableView->setGeometry(0, BaseNavigationBar::kHeight, width(),
                                 height() - BaseNavigationBar::kHeight);
}
