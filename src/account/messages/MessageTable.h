#pragma once

#include "account/messages/MessafeModel.h"
#include "kit/lists/TableView.h"
#include "ui/PagedRecordList.h"

#include <QObject>

// The message list that the Mine tab's page and the stand-alone screen share: it pages
// "user/message/get" twenty at a time into a table, one card per message, with the list
// placeholder. The two differ only in what their placeholder says after a refusal or a failure.
class MessageTable : public QObject,
                     public kit::TableViewDataSource,
                     public kit::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;

    MessageTable(kit::TableView* tableView, const QString& failureText, const QString& refusalText);
    ~MessageTable() override;

    kit::TableView* tableView() const { return m_tableView; }
    PagedRecordList* list() const { return m_list; }
    std::shared_ptr<MessafeModel> messageAt(int row) const;
    int page() const { return m_list->page(); }

    // Shows the header refreshing and asks for page 1.
    void beginRefreshing() { m_list->beginRefreshing(); }

    int numberOfRowsInSection(kit::TableView*, int) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView* tableView,
                                              const kit::IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(kit::TableView* tableView,
                                  const kit::IndexPath& indexPath) override;

private:
    kit::TableView* m_tableView = nullptr;
    PagedRecordList* m_list = nullptr;
};
