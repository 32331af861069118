/*
 * Fills the orders menu with three rows and opens a list screen for the one tapped. Only the first
 * row's count comes from the session; the other two always show zero.
 */
#include "wallet/orders/MyOrderView.h"

#include "session/QVBUserInfo.h"
#include "wallet/orders/MyOrderYetCancelViewController.h"
#include "wallet/orders/WaitPayViewController.h"

MyOrderView::MyOrderView(QWidget* parent)
    : MenuPage(QStringLiteral("myOrderView"), QStringLiteral("orderMenuTable"), parent) {
    updataInfo();
}

MyOrderView::~MyOrderView() = default;

void MyOrderView::updataInfo() {
    const QString zero = QStringLiteral("0");
    setRows({
        row(QStringLiteral("待付款"), QStringLiteral("icon_obligation"),
            QVBUserInfo::shareUserInfos()->orderCount()),
        row(QStringLiteral("已取消"), QStringLiteral("icon_canceled"), zero),
        row(QStringLiteral("已完成"), QStringLiteral("icon_completed"), zero),
    });
}

// Index 0 opens the unpaid list. Indexes 1 and 2 open the same list screen, told apart by title
// and select type (kCancelled 2, kCompleted 3). Any other index gives null.
kit::ViewController* MyOrderView::screenForRow(int index) {
    switch (index) {
    case 0:
        return new WaitPayViewController;
    case 1:
    case 2: {
        auto* list = new MyOrderYetCancelViewController;
        list->setOrderTitle(index == 1 ? QStringLiteral("已取消") : QStringLiteral("已完成"));
        list->setSelectType(index == 1 ? MyOrderYetCancelViewController::kCancelled
                                       : MyOrderYetCancelViewController::kCompleted);
        return list;
    }
    default:
        return nullptr;
    }
}
