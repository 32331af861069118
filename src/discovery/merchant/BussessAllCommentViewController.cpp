/*
 * Shows every comment on one merchant in a paged table under the navigation bar. viewDidLoad
 * builds the table and hands it to a PagedRecordList, which asks "mch/comment" for pages of
 * kPageSize with the merchant code from m_code, then starts the first load. The controller answers
 * the table's data source and delegate calls from that list. Row heights come from each comment's
 * text wrapped to the screen's width. setCode must come before viewDidLoad, because the first page
 * is requested there.
 */
#include "discovery/merchant/BussessAllCommentViewController.h"

#include "discovery/merchant/BussesscommentDetailTableViewCell.h"
#include "kit/drawing/View.h"
#include "ui/BaseNavigationBar.h"
#include "ui/TextHelpers.h"

#include <limits>

BussessAllCommentViewController::BussessAllCommentViewController(QWidget* parent)
    : BaseViewController(parent) {}

BussessAllCommentViewController::~BussessAllCommentViewController() = default;

// The table is created on the first call, so a caller before viewDidLoad gets the same table that
// viewDidLoad later lays out.
kit::TableView* BussessAllCommentViewController::tableView() {
    if (!m_tableView) {
        m_tableView = kit::named<kit::TableView>(QStringLiteral("allCommentTable"),
                                                 kit::TableView::Style::Plain, this);
    }
    return m_tableView;
}

void BussessAllCommentViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("所有评论"));
    kit::TableView* table = tableView();
    // The table starts below the navigation bar and fills the rest of the screen; resizeEvent
    // repeats this when the size changes.
    table->setGeometry(0, BaseNavigationBar::kHeight, width(),
                       height() - BaseNavigationBar::kHeight);
    table->show();
    table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    table->setDataSource(this);
    table->setDelegate(this);
    PagedRecordList::Request request;
    request.path = QStringLiteral("mch/comment");
    request.pageSize = kPageSize;
    request.method = PagedRecordList::Method::Get;
    // The code is read each time a page is asked for, not when the request is built, so later
    // pages send the current m_code.
    request.parameters = [this] { return QVariantMap{{QStringLiteral("mchCode"), m_code}}; };
    PagedRecordList::Placeholder placeholder;
    placeholder.emptyText = QStringLiteral("暂无历史记录");
    placeholder.failureText = QStringLiteral("网络连接不好");
    // m_list stays null until this point, so dataSouceArray, commentAt and numberOfRowsInSection
    // give empty results before viewDidLoad.
    m_list = new PagedRecordList(table, std::move(request),
                                 PagedRecordList::modelsOf<BussessComment>(), placeholder);
    m_list->beginRefreshing();
    kit::setCornerRadius(table, 8);
}

BussessCommentList BussessAllCommentViewController::dataSouceArray() const {
    return m_list ? m_list->itemsAs<BussessComment>() : BussessCommentList();
}

std::shared_ptr<BussessComment> BussessAllCommentViewController::commentAt(int row) const {
    return m_list ? m_list->itemAt<BussessComment>(row) : nullptr;
}

qreal BussessAllCommentViewController::rowHeightForContent(const QString& content,
                                                           qreal screenWidth) {
    QFont font;
    font.setPixelSize(BussesscommentDetailTableViewCell::kTextSize);
    // The text may use the screen width less a side margin on each side, and its height is
    // unbounded so it wraps fully. For example, a 375-wide screen with a 15 margin leaves 345.
    const QSizeF bounds(screenWidth - 2 * BussesscommentDetailTableViewCell::kSideMargin,
                        std::numeric_limits<qreal>::max());
    // The result is the wrapped text's height plus the cell's fixed text margins.
    return ui::boundingRectWithSize(content, bounds, font).height() +
           BussesscommentDetailTableViewCell::kTextMargins;
}

int BussessAllCommentViewController::numberOfRowsInSection(kit::TableView*, int) {
    return m_list ? int(m_list->count()) : 0;
}

kit::TableViewCell*
BussessAllCommentViewController::cellForRowAtIndexPath(kit::TableView* table,
                                                       const kit::IndexPath& indexPath) {
    auto* cell = qobject_cast<BussesscommentDetailTableViewCell*>(
        table->dequeueReusableCellWithIdentifier(BussesscommentDetailTableViewCell::indentify()));
    if (!cell)
        cell = BussesscommentDetailTableViewCell::newCell();
    cell->setDataModel(commentAt(indexPath.row));
    return cell;
}

qreal BussessAllCommentViewController::heightForRowAtIndexPath(kit::TableView*,
                                                               const kit::IndexPath& indexPath) {
    const std::shared_ptr<BussessComment> comment = commentAt(indexPath.row);
    // A row whose comment is not there yet gets only the margins.
    if (!comment)
        return BussesscommentDetailTableViewCell::kTextMargins;
    return rowHeightForContent(comment->content, width());
}

void BussessAllCommentViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    // Before the view loads the table has no place yet, and viewDidLoad sets it then.
    if (m_tableView && isViewLoaded())
        m_tableView->setGeometry(0, BaseNavigationBar::kHeight, width(),
                                 height() - BaseNavigationBar::kHeight);
}
