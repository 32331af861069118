#pragma once

#include "kit/lists/TableView.h"
#include "kit/screens/AlertView.h"
#include "ui/BaseViewController.h"
#include "wallet/orders/OrderModel.h"
#include "wallet/orders/PayViewDelegate.h"

#include <QPointer>

#include <memory>

class InFlightGuard;
class PagedRecordList;
class PayView;

// The unpaid orders, ten a page; each is paid through the password overlay or cancelled.
class WaitPayViewController : public BaseViewController,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate,
                              public kit::AlertViewDelegate,
                              public PayViewDelegate {
    Q_OBJECT
public:
    explicit WaitPayViewController(QWidget* parent = nullptr);
    ~WaitPayViewController() override;

    static constexpr int kPageSize = 10;

    kit::TableView* tableView() const { return m_tableView; }
    PagedRecordList* orderList() const { return m_orderList; }
    // The orders shown, and the page the next pull-up asks for.
    OrderList dataSouceArray() const;
    int page() const;
    // The overlay, made on first use.
    PayView* payView();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Page 1 with the pull-down, else the next page.
    void waitPayOrderRequest(bool isHeader);
    // Lays the overlay over the whole navigation view for the order.
    void showPayView(const std::shared_ptr<OrderModel>& order);
    // Asks, then cancels the order.
    void askToCancel(const std::shared_ptr<OrderModel>& order);
    void paysuccess() override;

    int numberOfRowsInSection(kit::TableView* tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView* tableView,
                                              const kit::IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(kit::TableView* tableView,
                                  const kit::IndexPath& indexPath) override;
    void alertViewClickedButtonAtIndex(kit::AlertView* alertView, int buttonIndex) override;

private:
    void cancelOrder(const std::shared_ptr<OrderModel>& order);

    kit::TableView* m_tableView = nullptr;
    PagedRecordList* m_orderList = nullptr;
    QPointer<PayView> m_payView;
    InFlightGuard* m_cancelGuard = nullptr;
    QPointer<kit::AlertView> m_cancelAlert;
    // The order whose cancel button was tapped, kept from the moment the alert showed: a reload
    // while the alert is up may put another order in that row.
    std::shared_ptr<OrderModel> m_pendingCancel;
};
