#include "wallet/comments/MyCommentView.h"

#include "kit/screens/NavigationController.h"
#include "ui/Colors.h"
#include "ui/MyWalletTableViewCell.h"
#include "ui/ViewHelpers.h"
#include "wallet/comments/WaitCommentViewController.h"
#include "wallet/comments/YetCommentViewController.h"

#include <QPainter>

MyCommentView::MyCommentView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("myCommentView"));
    m_tableView = new kit::TableView(kit::TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("commentMenuTable"));
    m_tableView->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    updataInfo();
}

MyCommentView::~MyCommentView() = default;

void MyCommentView::updataInfo() {
    const QString zero = QStringLiteral("0");
    m_datasouceArray = {
        MyWalletViewModel::dataWithDic(
            {{QStringLiteral("titel"), QStringLiteral("已评论")},
             {QStringLiteral("image_name"), QStringLiteral("icon_have-comments")},
             {QStringLiteral("count"), zero}}),
        MyWalletViewModel::dataWithDic(
            {{QStringLiteral("titel"), QStringLiteral("待评论")},
             {QStringLiteral("image_name"), QStringLiteral("icon_no-comments")},
             {QStringLiteral("count"), zero}}),
    };
    m_tableView->reloadData();
}

int MyCommentView::numberOfRowsInSection(kit::TableView*, int) {
    return int(m_datasouceArray.size());
}

kit::TableViewCell* MyCommentView::cellForRowAtIndexPath(kit::TableView* table,
                                                         const kit::IndexPath& indexPath) {
    return MyWalletTableViewCell::cellForRow(table, m_datasouceArray.value(indexPath.row));
}

qreal MyCommentView::heightForRowAtIndexPath(kit::TableView*, const kit::IndexPath&) {
    return MyWalletTableViewCell::kRowHeight;
}

void MyCommentView::didSelectRowAtIndexPath(kit::TableView* table,
                                            const kit::IndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath);
    kit::ViewController* owner = ui::owningViewController(this);
    kit::NavigationController* navigation = owner ? owner->navigationController() : nullptr;
    if (!navigation)
        return;
    if (indexPath.row == 0)
        navigation->pushViewController(new YetCommentViewController, true);
    else if (indexPath.row == 1)
        navigation->pushViewController(new WaitCommentViewController, true);
}

void MyCommentView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The rows stay as they are: a layout pass only gives the table its new size.
    m_tableView->setGeometry(rect());
}

void MyCommentView::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), ui::screenBackgroundColor());
}
