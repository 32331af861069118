#pragma once

#include "kit/lists/TableView.h"
#include "ui/BaseViewController.h"
#include "wallet/comments/WaitCommentModel.h"

#include <memory>

class PagedRecordList;

// The consumptions still waiting for a comment, ten a page; each opens the writing screen.
class WaitCommentViewController : public BaseViewController,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate {
    Q_OBJECT
public:
    explicit WaitCommentViewController(QWidget* parent = nullptr);
    ~WaitCommentViewController() override;

    static constexpr int kPageSize = 10;

    kit::TableView* tableView() const { return m_tableView; }
    PagedRecordList* recordList() const { return m_recordList; }
    int page() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Page 1 with the pull-down, else the next page.
    void WaitCommentReqest(bool isHeader);
    // Opens the writing screen for the record.
    void openComment(const std::shared_ptr<WaitCommentModel>& record);

    int numberOfRowsInSection(kit::TableView* tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView* tableView,
                                              const kit::IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(kit::TableView* tableView,
                                  const kit::IndexPath& indexPath) override;

private:
    kit::TableView* m_tableView = nullptr;
    PagedRecordList* m_recordList = nullptr;
};
