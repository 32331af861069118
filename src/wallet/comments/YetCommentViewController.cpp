/*
 * Lists the user's own comments as a paged table. viewDidLoad creates the table, with this screen
 * as its data source and delegate. It also creates a PagedRecordList that fetches the user's
 * comments ten a page, with texts for empty and failed loads. The row count, the cells and the
 * heights all read from that list. Each row's height comes from its comment text, so long comments
 * show in full.
 */
#include "wallet/comments/YetCommentViewController.h"

#include "kit/screens/Window.h"
#include "ui/BaseNavigationBar.h"
#include "ui/ChangeFollower.h"
#include "ui/ListScreen.h"
#include "ui/NotificationNames.h"
#include "wallet/comments/YetCommentTableViewCell.h"

YetCommentViewController::YetCommentViewController(QWidget* parent)
    : BaseViewController(parent) {}

YetCommentViewController::~YetCommentViewController() = default;

void YetCommentViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("已评论"));
    m_tableView = ui::addListTable(this, QStringLiteral("yetCommentTable"), this, this);
    m_recordList =
        ui::addUserRecordList(m_tableView, QStringLiteral("user/comment/userComments/get"),
                              kPageSize, PagedRecordList::modelsOf<YetCommentModel>(),
                              {.emptyText = QStringLiteral("暂无历史记录"),
                               .failureText = QStringLiteral("网络连接不好")});
    ChangeFollower::follow(this, m_recordList, {NotificationNames::kCommentAddSuccess});
}

void YetCommentViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Starts a refresh every time the screen appears.
    m_recordList->beginRefreshing();
}

int YetCommentViewController::page() const {
    // Before viewDidLoad there is no list, so this reports page 1.
    return m_recordList ? m_recordList->page() : 1;
}

void YetCommentViewController::YetCommentReqest(bool isHeader) {
    // The pull-down reloads from page 1; any other call asks for the next page.
    if (isHeader)
        m_recordList->reload();
    else
        m_recordList->loadNextPage();
}

int YetCommentViewController::numberOfRowsInSection(kit::TableView*, int) {
    return m_recordList ? int(m_recordList->count()) : 0;
}

kit::TableViewCell*
YetCommentViewController::cellForRowAtIndexPath(kit::TableView* table,
                                                const kit::IndexPath& indexPath) {
    auto* cell = qobject_cast<YetCommentTableViewCell*>(
        table->dequeueReusableCellWithIdentifier(YetCommentTableViewCell::indentify()));
    if (!cell)
        cell = YetCommentTableViewCell::newCell();
    // A reused cell takes its new row's record; a null record leaves the cell cleared.
    cell->setDataModel(m_recordList->itemAt<YetCommentModel>(indexPath.row));
    return cell;
}

qreal YetCommentViewController::heightForRowAtIndexPath(kit::TableView*,
                                                        const kit::IndexPath& indexPath) {
    // A missing record is measured as empty text, so the row gets the empty text's height plus the
    // 95 margins.
    const auto record = m_recordList->itemAt<YetCommentModel>(indexPath.row);
    return YetCommentTableViewCell::cellHeight(record ? record->content : QString(),
                                               kit::Window::screenSize().width());
}
