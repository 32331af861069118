/*
 * Hosts the Mine tab's message page: a plain table that fills the widget, handed to a MessageTable
 * along with the retry texts. A flag makes the first show load page 1, while later shows do not
 * reload unless updataInfo is called.
 */
#include "account/messages/MyMessageView.h"

#include "account/messages/MessageTable.h"
#include "kit/drawing/View.h"
#include "kit/lists/TableView.h"

MyMessageView::MyMessageView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("MyMessageView"));
    setAttribute(Qt::WA_StyledBackground);
    auto* table = kit::named<kit::TableView>(QStringLiteral("messageTable"),
                                             kit::TableView::Style::Plain, this);
    m_messages = new MessageTable(table, QStringLiteral("网络连接不好,请刷新重试"),
                                  QStringLiteral("请刷新重试"));
}

MyMessageView::~MyMessageView() = default;

kit::TableView* MyMessageView::tableView() const {
    return m_messages->tableView();
}

void MyMessageView::updataInfo() {
    // Setting the flag here means a refresh that comes before the first show also stops that show
    // from loading a second time.
    m_loaded = true;
    m_messages->beginRefreshing();
}

void MyMessageView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_loaded)
        updataInfo();
}

void MyMessageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The table has no layout manager, so it is resized by hand to cover the whole widget.
    tableView()->setGeometry(rect());
}
