#include "wallet/orders/MyOrderView.h"

#include "kit/screens/NavigationController.h"
#include "session/QVBUserInfo.h"
#include "ui/Colors.h"
#include "ui/MyWalletTableViewCell.h"
#include "ui/ViewHelpers.h"
#include "wallet/orders/MyOrderYetCancelViewController.h"
#include "wallet/orders/WaitPayViewController.h"

#include <QPainter>

MyOrderView::MyOrderView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("myOrderView"));
    m_tableView = new kit::TableView(kit::TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("orderMenuTable"));
    m_tableView->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    updataInfo();
}

MyOrderView::~MyOrderView() = default;

void MyOrderView::updataInfo() {
    const QString zero = QStringLiteral("0");
    m_datasouceArray = {
        MyWalletViewModel::dataWithDic(
            {{QStringLiteral("titel"), QStringLiteral("待付款")},
             {QStringLiteral("image_name"), QStringLiteral("icon_obligation")},
             {QStringLiteral("count"), QVBUserInfo::shareUserInfos()->orderCount()}}),
        MyWalletViewModel::dataWithDic(
            {{QStringLiteral("titel"), QStringLiteral("已取消")},
             {QStringLiteral("image_name"), QStringLiteral("icon_canceled")},
             {QStringLiteral("count"), zero}}),
        MyWalletViewModel::dataWithDic(
            {{QStringLiteral("titel"), QStringLiteral("已完成")},
             {QStringLiteral("image_name"), QStringLiteral("icon_completed")},
             {QStringLiteral("count"), zero}}),
    };
    m_tableView->reloadData();
}

int MyOrderView::numberOfRowsInSection(kit::TableView*, int) {
    return int(m_datasouceArray.size());
}

kit::TableViewCell* MyOrderView::cellForRowAtIndexPath(kit::TableView* table,
                                                       const kit::IndexPath& indexPath) {
    return MyWalletTableViewCell::cellForRow(table, m_datasouceArray.value(indexPath.row));
}

qreal MyOrderView::heightForRowAtIndexPath(kit::TableView*, const kit::IndexPath&) {
    return MyWalletTableViewCell::kRowHeight;
}

void MyOrderView::didSelectRowAtIndexPath(kit::TableView* table, const kit::IndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath);
    kit::ViewController* owner = ui::owningViewController(this);
    kit::NavigationController* navigation = owner ? owner->navigationController() : nullptr;
    if (!navigation)
        return;
    kit::ViewController* screen = nullptr;
    switch (indexPath.row) {
    case 0:
        screen = new WaitPayViewController;
        break;
    case 1:
    case 2: {
        auto* list = new MyOrderYetCancelViewController;
        list->setOrderTitle(indexPath.row == 1 ? QStringLiteral("已取消")
                                               : QStringLiteral("已完成"));
        list->setSelectType(indexPath.row == 1 ? MyOrderYetCancelViewController::kCancelled
                                               : MyOrderYetCancelViewController::kCompleted);
        screen = list;
        break;
    }
    default:
        return;
    }
    navigation->pushViewController(screen, true);
}

void MyOrderView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The rows stay as they are: a layout pass only gives the table its new size.
    m_tableView->setGeometry(rect());
}

void MyOrderView::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), ui::screenBackgroundColor());
}
