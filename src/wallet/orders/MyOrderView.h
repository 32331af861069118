#pragma once

#include "kit/lists/TableView.h"
#include "ui/MyWalletViewModel.h"

#include <QList>
#include <QWidget>

#include <memory>

// The orders page of the Mine tab: unpaid (with the session's count), cancelled and completed.
class MyOrderView : public QWidget, public kit::TableViewDataSource, public kit::TableViewDelegate {
    Q_OBJECT
public:
    explicit MyOrderView(QWidget* parent = nullptr);
    ~MyOrderView() override;

    kit::TableView* tableView() const { return m_tableView; }
    const QList<std::shared_ptr<MyWalletViewModel>>& datasouceArray() const {
        return m_datasouceArray;
    }

    // Rebuilds the rows from the session; the Mine tab sends it after each refresh of the user.
    void updataInfo();

    int numberOfRowsInSection(kit::TableView* tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView* tableView,
                                              const kit::IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(kit::TableView* tableView,
                                  const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView* tableView,
                                 const kit::IndexPath& indexPath) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    kit::TableView* m_tableView = nullptr;
    QList<std::shared_ptr<MyWalletViewModel>> m_datasouceArray;
};
