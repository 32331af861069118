#pragma once

#include "discovery/merchant/BussessComment.h"
#include "kit/lists/TableView.h"
#include "ui/BaseViewController.h"
#include "ui/PagedRecordList.h"

#include <memory>

// Every comment on one merchant, ten per page: pull down for the newest, pull up for more.
class BussessAllCommentViewController : public BaseViewController,
                                        public kit::TableViewDataSource,
                                        public kit::TableViewDelegate {
    Q_OBJECT
public:
    explicit BussessAllCommentViewController(QWidget* parent = nullptr);
    ~BussessAllCommentViewController() override;

    static constexpr int kPageSize = 10;

    QString code() const { return m_code; }
    void setCode(const QString& code) { m_code = code; }
    int page() const { return m_list ? m_list->page() : 1; }
    BussessCommentList dataSouceArray() const;
    kit::TableView* tableView();

    void viewDidLoad() override;

    // The height of a comment's row: its text wrapped to the screen's width less the margins.
    static qreal rowHeightForContent(const QString& content, qreal screenWidth);

    int numberOfRowsInSection(kit::TableView* tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView* tableView,
                                              const kit::IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(kit::TableView* tableView,
                                  const kit::IndexPath& indexPath) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<BussessComment> commentAt(int row) const;

    QString m_code;
    PagedRecordList* m_list = nullptr;
    kit::TableView* m_tableView = nullptr;
};
