/*
 * Builds the stand-alone message screen: a MessageTable on a list table added to this screen,
 * whose placeholder has a failure text but an empty refusal text. The navigation bar gets its
 * title once the view loads, and page 1 is requested again before every appearance.
 */
#include "account/messages/MyMessageListViewController.h"

#include "account/messages/MessageTable.h"
#include "kit/lists/TableView.h"
#include "ui/BaseNavigationBar.h"
#include "ui/ListScreen.h"

MyMessageListViewController::MyMessageListViewController(QWidget* parent)
    : BaseViewController(parent) {
    setObjectName(QStringLiteral("MyMessageListViewController"));
    m_messages = new MessageTable(ui::addListTable(this, QStringLiteral("messageTable")),
                                  QStringLiteral("网络连接不好"), QString());
}

MyMessageListViewController::~MyMessageListViewController() = default;

kit::TableView* MyMessageListViewController::tableView() const {
    return m_messages->tableView();
}

void MyMessageListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("消息列表"));
}

void MyMessageListViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Runs on every appearance, so coming back to this screen always reloads from page 1.
    m_messages->beginRefreshing();
}
