/*
 * Declares the screen that lists the user's own comments. It acts as its table's data source and
 * delegate, holds the table and the paged list that viewDidLoad creates, and exposes both along
 * with the current page.
 */
#pragma once

#include "kit/lists/TableView.h"
#include "ui/BaseViewController.h"
#include "wallet/comments/YetCommentModel.h"

// Only a pointer to it is held, so a forward declaration is enough here.
class PagedRecordList;

// The user's own comments, ten a page, each row as high as its text needs.
class YetCommentViewController : public BaseViewController,
                                 public kit::TableViewDataSource,
                                 public kit::TableViewDelegate {
    Q_OBJECT
public:
    explicit YetCommentViewController(QWidget* parent = nullptr);
    ~YetCommentViewController() override;

    static constexpr int kPageSize = 10;

    kit::TableView* tableView() const { return m_tableView; }
    PagedRecordList* recordList() const { return m_recordList; }
    int page() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Page 1 with the pull-down, else the next page.
    void YetCommentReqest(bool isHeader);

    int numberOfRowsInSection(kit::TableView* tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView* tableView,
                                              const kit::IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(kit::TableView* tableView,
                                  const kit::IndexPath& indexPath) override;

private:
    // Both stay null until viewDidLoad. page() and the row count check for null; the other methods
    // assume viewDidLoad has run.
    kit::TableView* m_tableView = nullptr;
    PagedRecordList* m_recordList = nullptr;
};
