#pragma once

#include "kit/lists/TableView.h"
#include "ui/MyWalletViewModel.h"

#include <QList>
#include <QWidget>

#include <memory>

class QLabel;

// The wallet page of the Mine tab: the withdrawable balance, the expected cashback and the total
// consumption from the session, a notice while cashback waits to be credited, and rows that open
// the cashback, consumption and withdrawal records and the invitations.
class MyWalletView : public QWidget,
                     public kit::TableViewDataSource,
                     public kit::TableViewDelegate {
    Q_OBJECT
public:
    explicit MyWalletView(QWidget* parent = nullptr);
    ~MyWalletView() override;

    // Refreshes the sums, the notice and the rows from the session; the Mine tab sends it on each
    // of its refreshes.
    void updataInfo();

    // The page opens the screens of its rows through this (the record screen with its kind).
    void openRow(int row);

    QLabel* aviableBalance_label = nullptr;
    QLabel* totalExpectAmount_label = nullptr;
    QLabel* totalConsumeAmount_label = nullptr;
    QLabel* alerLabel = nullptr;
    int alerHeight = 0;
    QWidget* showMoneyView = nullptr;
    kit::TableView* tableview = nullptr;
    QList<std::shared_ptr<MyWalletViewModel>> datasouceArray;

    static constexpr int kSumsHeight = 86;
    static constexpr int kNoticeHeight = 18;

    int numberOfRowsInSection(kit::TableView*, int) override { return int(datasouceArray.size()); }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView* tableView,
                                              const kit::IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(kit::TableView*, const kit::IndexPath&) override;
    void didSelectRowAtIndexPath(kit::TableView* tableView,
                                 const kit::IndexPath& indexPath) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutPage();

    QList<QLabel*> m_captions;
};
