/*
 * Declares the list screen for cancelled or completed orders, which pages through the server's
 * records and feeds a table of CancelOrderTableViewCell rows.
 */
#pragma once

#include "kit/lists/TableView.h"
#include "ui/BaseViewController.h"
#include "wallet/orders/OrderModel.h"

class PagedRecordList;

// The cancelled (selectType 2) or the completed (selectType 3) orders, ten a page.
class MyOrderYetCancelViewController : public BaseViewController,
                                       public kit::TableViewDataSource,
                                       public kit::TableViewDelegate {
    Q_OBJECT
public:
    explicit MyOrderYetCancelViewController(QWidget* parent = nullptr);
    ~MyOrderYetCancelViewController() override;

    // Values sent as searchFlag; only these two make viewDidLoad create the record list.
    static constexpr int kCancelled = 2;
    static constexpr int kCompleted = 3;
    // Page size handed to the record list for each request.
    static constexpr int kPageSize = 10;

    QString orderTitle() const { return m_orderTitle; }
    void setOrderTitle(const QString& title) { m_orderTitle = title; }
    int selectType() const { return m_selectType; }
    // Must be called before viewDidLoad; changing it later neither creates nor drops the record
    // list.
    void setSelectType(int type) { m_selectType = type; }

    kit::TableView* tableView() const { return m_tableView; }
    // None for a type that is neither cancelled nor completed.
    PagedRecordList* orderList() const { return m_orderList; }
    OrderList dataSouceArray() const;
    // The record list's current page, or 1 when there is no list.
    int page() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // searchFlag "2" and "3": page 1 with the pull-down, else the next page.
    void CancelOrderRequest(bool isHeader);
    // Does nothing unless the select type is kCompleted, just as CancelOrderRequest does nothing
    // unless it is kCancelled.
    void yetPayOrderRequest(bool isHeader);

    int numberOfRowsInSection(kit::TableView* tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView* tableView,
                                              const kit::IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(kit::TableView* tableView,
                                  const kit::IndexPath& indexPath) override;

private:
    // Shared body of both request methods; a no-op without a record list.
    void request(bool isHeader);

    QString m_orderTitle;
    int m_selectType = 0;
    kit::TableView* m_tableView = nullptr;
    PagedRecordList* m_orderList = nullptr;
};
