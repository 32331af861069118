#include "account/messages/MyMessageListViewController.h"

#include "account/messages/MessageTable.h"
#include "kit/TableView.h"
#include "ui/BaseNavigationBar.h"

MyMessageListViewController::MyMessageListViewController(QWidget* parent)
    : BaseViewController(parent) {
    setObjectName(QStringLiteral("MyMessageListViewController"));
    auto* table = new kit::TableView(kit::TableView::Style::Plain, this);
    table->setObjectName(QStringLiteral("messageTable"));
    m_messages = new MessageTable(table, QStringLiteral("网络连接不好"), QString());
}

MyMessageListViewController::~MyMessageListViewController() = default;

kit::TableView* MyMessageListViewController::tableView() const {
    return m_messages->tableView();
}

void MyMessageListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("消息列表"));
    tableView()->setAutoFillBackground(false);
    tableView()->setGeometry(0, BaseNavigationBar::kHeight, width(),
                             height() - BaseNavigationBar::kHeight);
}

void MyMessageListViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    m_messages->beginRefreshing();
}

void MyMessageListViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    tableView()->setGeometry(0, BaseNavigationBar::kHeight, width(),
                             height() - BaseNavigationBar::kHeight);
}
