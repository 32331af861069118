#pragma once

#include "kit/lists/TableView.h"

#include <QWidget>

// The withdrawal page of the Mine tab: one row with the bound card (or the way to bind one) and
// the withdrawal notice. The tab refreshes it with updataInfo after each user-information answer.
class MyWithDrawalView : public QWidget,
                         public kit::TableViewDataSource,
                         public kit::TableViewDelegate {
    Q_OBJECT
public:
    explicit MyWithDrawalView(QWidget* parent = nullptr);
    ~MyWithDrawalView() override;

    // Reloads the row, which reads the card from the session again.
    void updataInfo();
    // The height of the notice text in the row's font within the screen width less 20.
    static qreal cellHeight(const QString& text);

    kit::TableView* tableView = nullptr;

    int numberOfRowsInSection(kit::TableView*, int) override { return 1; }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView* tableView,
                                              const kit::IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(kit::TableView* tableView,
                                  const kit::IndexPath& indexPath) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void layoutSubviews();
};
