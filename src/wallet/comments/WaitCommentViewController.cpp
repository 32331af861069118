#include "wallet/comments/WaitCommentViewController.h"

#include "kit/NavigationController.h"
#include "session/QVBUserInfo.h"
#include "ui/BaseNavigationBar.h"
#include "ui/PagedRecordList.h"
#include "wallet/WalletScreen.h"
#include "wallet/comments/CommentViewController.h"
#include "wallet/comments/WaitCommentTableViewCell.h"

WaitCommentViewController::WaitCommentViewController(QWidget* parent)
    : BaseViewController(parent) {}

WaitCommentViewController::~WaitCommentViewController() = default;

void WaitCommentViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("待评论"));
    m_tableView = new kit::TableView(kit::TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("waitCommentTable"));
    m_tableView->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setGeometry(0, BaseNavigationBar::kHeight, width(),
                             height() - BaseNavigationBar::kHeight);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
    PagedRecordList::Request request;
    request.path = QStringLiteral("user/comment/userWaitingComments/get");
    request.pageSize = kPageSize;
    request.parameters = [] {
        return QVariantMap{{QStringLiteral("token"), QVBUserInfo::shareUserInfos()->token()}};
    };
    PagedRecordList::Placeholder placeholder;
    placeholder.emptyText = QStringLiteral("亲，暂无历史记录");
    m_recordList = new PagedRecordList(m_tableView, request,
                                       PagedRecordList::modelsOf<WaitCommentModel>(), placeholder);
}

void WaitCommentViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    m_recordList->beginRefreshing();
}

int WaitCommentViewController::page() const {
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
    cell->setDataModel(m_recordList->itemAt<WaitCommentModel>(indexPath.row));
    cell->setCommentAction(
        [this](const std::shared_ptr<WaitCommentModel>& record) { openComment(record); });
    return cell;
}

qreal WaitCommentViewController::heightForRowAtIndexPath(kit::TableView*, const kit::IndexPath&) {
    return WaitCommentTableViewCell::rowHeight(wallet::screenSize().height());
}

void WaitCommentViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    if (m_tableView)
        m_tableView->setGeometry(0, BaseNavigationBar::kHeight, width(),
                                 height() - BaseNavigationBar::kHeight);
}
