#include "wallet/comments/YetCommentViewController.h"

#include "session/QVBUserInfo.h"
#include "ui/BaseNavigationBar.h"
#include "ui/PagedRecordList.h"
#include "wallet/WalletScreen.h"
#include "wallet/comments/YetCommentTableViewCell.h"

YetCommentViewController::YetCommentViewController(QWidget* parent)
    : BaseViewController(parent) {}

YetCommentViewController::~YetCommentViewController() = default;

void YetCommentViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("已评论"));
    m_tableView = new kit::TableView(kit::TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("yetCommentTable"));
    m_tableView->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setGeometry(0, BaseNavigationBar::kHeight, width(),
                             height() - BaseNavigationBar::kHeight);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
    PagedRecordList::Request request;
    request.path = QStringLiteral("user/comment/userComments/get");
    request.pageSize = kPageSize;
    request.parameters = [] {
        return QVariantMap{{QStringLiteral("token"), QVBUserInfo::shareUserInfos()->token()}};
    };
    PagedRecordList::Placeholder placeholder;
    placeholder.emptyText = QStringLiteral("暂无历史记录");
    placeholder.failureText = QStringLiteral("网络连接不好");
    m_recordList = new PagedRecordList(m_tableView, request,
                                       PagedRecordList::modelsOf<YetCommentModel>(), placeholder);
}

void YetCommentViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    m_recordList->beginRefreshing();
}

int YetCommentViewController::page() const {
    return m_recordList ? m_recordList->page() : 1;
}

void YetCommentViewController::YetCommentReqest(bool isHeader) {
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
    cell->setDataModel(m_recordList->itemAt<YetCommentModel>(indexPath.row));
    return cell;
}

qreal YetCommentViewController::heightForRowAtIndexPath(kit::TableView*,
                                                        const kit::IndexPath& indexPath) {
    const auto record = m_recordList->itemAt<YetCommentModel>(indexPath.row);
    return YetCommentTableViewCell::cellHeight(record ? record->content : QString(),
                                               wallet::screenSize().width());
}

void YetCommentViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    if (m_tableView)
        m_tableView->setGeometry(0, BaseNavigationBar::kHeight, width(),
                                 height() - BaseNavigationBar::kHeight);
}
