/*
 * Shows the consumptions still waiting for a comment as a paged table. viewDidLoad creates the
 * table, with this screen as its data source and delegate. It also creates a PagedRecordList that
 * fetches ten records a page from the waiting-comments endpoint. The row count and the cells both
 * come from that list. Each cell's button leads to openComment, which pushes the writing screen
 * for that cell's record.
 */
#include "wallet/comments/WaitCommentViewController.h"

#include "kit/screens/NavigationController.h"
#include "kit/screens/Window.h"
#include "ui/BaseNavigationBar.h"
#include "ui/ChangeFollower.h"
#include "ui/ListScreen.h"
#include "ui/NotificationNames.h"
#include "wallet/comments/CommentViewController.h"
#include "wallet/comments/WaitCommentTableViewCell.h"

WaitCommentViewController::WaitCommentViewController(QWidget* parent)
    : BaseViewController(parent) {}

WaitCommentViewController::~WaitCommentViewController() = default;

void WaitCommentViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("待评论"));
    m_tableView = ui::addListTable(this, QStringLiteral("waitCommentTable"), this, this);
    m_recordList =
        ui::addUserRecordList(m_tableView, QStringLiteral("user/comment/userWaitingComments/get"),
                              kPageSize, PagedRecordList::modelsOf<WaitCommentModel>(),
                              {.emptyText = QStringLiteral("亲，暂无历史记录")});
    // Ties the list to the comment-added notification through ChangeFollower.
    ChangeFollower::follow(this, m_recordList, {NotificationNames::kCommentAddSuccess});
}

void WaitCommentViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Starts a refresh every time the screen appears, including on the way back from the writing
    // screen.
    m_recordList->beginRefreshing();
}

int WaitCommentViewController::page() const {
    // Before viewDidLoad there is no list, so this reports page 1.
    return m_recordList ? m_recordList->page() : 1;
}

void WaitCommentViewController::WaitCommentReqest(bool isHeader) {
    if (isHeader)
        m_recordList->reload();
    else
        m_recordList->loadNextPage();
}

void WaitCommentViewController::openComment(const std::shared_ptr<WaitCommentModel>& record) {
    kit::NavigationController* navigation = navigationController();
    // Does nothing without a record, or when the screen isn't in a navigation stack.
    if (!record || !navigation)
        return;
    auto* screen = new CommentViewController;
    screen->setDatamodel(record);
    navigation->pushViewController(screen, true);
}

int WaitCommentViewController::numberOfRowsInSection(kit::TableView*, int) {
    return m_recordList ? int(m_recordList->count()) : 0;
}

kit::TableViewCell*
WaitCommentViewController::cellForRowAtIndexPath(kit::TableView* table,
                                                 const kit::IndexPath& indexPath) {
    auto* cell = qobject_cast<WaitCommentTableViewCell*>(
        table->dequeueReusableCellWithIdentifier(WaitCommentTableViewCell::indentify()));
    if (!cell)
        cell = WaitCommentTableViewCell::newCell();
    // A reused cell gets the record for its new row; if itemAt yields null, setDataModel clears
    // the cell.
    cell->setDataModel(m_recordList->itemAt<WaitCommentModel>(indexPath.row));
    cell->setCommentAction(
        [this](const std::shared_ptr<WaitCommentModel>& record) { openComment(record); });
    return cell;
}

qreal WaitCommentViewController::heightForRowAtIndexPath(kit::TableView*, const kit::IndexPath&) {
    // Every row has the same height, scaled from 68 on a 567-high screen. On a 667-high screen
    // that is 667 × 68 / 567 ≈ 80.
    return WaitCommentTableViewCell::rowHeight(kit::Window::screenSize().height());
}
