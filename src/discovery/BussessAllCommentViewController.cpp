/*
 * Shows a paged list of comments for m_code in a table placed below the navigation bar.
 * viewDidLoad builds the table, makes this controller its data source and delegate, and attaches a
 * pull header that resets to page 1 and a footer that asks for the next page. commentReqest sends
 * a GET to mch/comment; on success a header load replaces the list, a footer load extends it, and
 * the table reloads. Row heights come from the wrapped height of each comment's text.
 */
#include "discovery/BussessAllCommentViewController.h"

#include "discovery/BussesscommentDetailTableViewCell.h"
#include "kit/PullRefreshControl.h"
#include "net/HttpClient.h"
#include "ui/BaseNavigationBar.h"
#include "ui/NoDataSouce.h"
#include "ui/TextHelpers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <limits>

BussessAllCommentViewController::BussessAllCommentViewController(QWidget* parent)
    : BaseViewController(parent) {}

// The table is a child widget and is deleted only after this body has run; clearing both links
// stops it from calling back into a controller that is partly destroyed.
BussessAllCommentViewController::~BussessAllCommentViewController() {
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

// Created on first use, parented to this controller; every later call returns the same table.
kit::TableView* BussessAllCommentViewController::tableView() {
    if (!m_tableView) {
        m_tableView = new kit::TableView(kit::TableView::Style::Plain, this);
        m_tableView->setObjectName(QStringLiteral("allCommentTable"));
    }
    return m_tableView;
}

void BussessAllCommentViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("所有评论"));
    kit::TableView* table = tableView();
    table->setGeometry(0, BaseNavigationBar::kHeight, width(),
                       height() - BaseNavigationBar::kHeight);
    table->show();
    table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    table->setDataSource(this);
    table->setDelegate(this);
    kit::PullRefreshControl::addHeader(table, [this] {
        m_page = 1;
        commentReqest(true);
    });
    kit::PullRefreshControl::addFooter(table, [this] { commentReqest(false); });
    // The header is started as soon as the view loads, so the list starts loading without waiting
    // for the user to pull.
    kit::PullRefreshControl::header(table)->beginRefreshing();
    NoDataSouce::addNoDatasouceWithCallback(
        table,
        [this] {
            // The header is looked up again when the callback runs and may be null.
            if (auto* header = kit::PullRefreshControl::header(m_tableView))
                header->beginRefreshing();
        },
        QStringLiteral("暂无历史记录"), QStringLiteral("pic_2"), true);
}

// Uses m_page as it stands when the request is sent; a header pull has already reset it to 1.
void BussessAllCommentViewController::commentReqest(bool isHeader) {
    const QVariantMap parameters{{QStringLiteral("mchCode"), m_code},
                                 {QStringLiteral("pageNo"), m_page},
                                 {QStringLiteral("pageSize"), kPageSize}};
    HttpClient::GET(
        this, QStringLiteral("mch/comment"), parameters,
        [this, isHeader](const kit::HttpOperation&, const QJsonValue& response) {
            // A response that is not a success only ends the control that started the load; the
            // list stays as it was.
            if (!HttpClient::isSuccessResponse(response)) {
                endRefreshing(isHeader);
                return;
            }
            // A header load drops the old rows only once its answer has arrived. The footer is
            // ended after every successful answer, whichever control started the load.
            if (isHeader) {
                m_dataSouceArray.clear();
                endRefreshing(true);
            }
            endRefreshing(false);
            // Reads response.data.data. A missing key or a value of the wrong type yields an empty
            // array, which adds nothing.
            const QJsonArray comments = response.toObject()
                                            .value(QStringLiteral("data"))
                                            .toObject()
                                            .value(QStringLiteral("data"))
                                            .toArray();
            // The page advances only when rows came back. For example, page 1 returning rows sets
            // m_page to 2, while an empty page 2 leaves the next footer load asking for page 2
            // again.
            if (!comments.isEmpty())
                ++m_page;
            // Elements that are not objects are skipped.
            for (const QJsonValue& element : comments) {
                if (element.isObject())
                    m_dataSouceArray.append(BussessComment::modelWithDic(element.toObject()));
            }
            NoDataSouce::judgeIsHaveDataSouce(m_tableView, m_dataSouceArray);
            m_tableView->reloadData();
        },
        [this, isHeader](const kit::HttpOperation&, const kit::HttpError&) {
            NoDataSouce::showRereshBtnwithALerString(m_tableView, QStringLiteral("网络连接不好"));
            endRefreshing(isHeader);
        });
}

void BussessAllCommentViewController::endRefreshing(bool isHeader) {
    auto* control = isHeader ? kit::PullRefreshControl::header(m_tableView)
                             : kit::PullRefreshControl::footer(m_tableView);
    if (control)
        control->endRefreshing();
}

// The text wraps at screenWidth minus a side margin on each side, with no height limit, and
// kTextMargins is added to the wrapped height. For a width of 375, the text wraps at 375 - 2 ×
// kSideMargin.
qreal BussessAllCommentViewController::rowHeightForContent(const QString& content,
                                                           qreal screenWidth) {
    QFont font;
    font.setPointSizeF(BussesscommentDetailTableViewCell::kTextPointSize);
    const QSizeF bounds(screenWidth - 2 * BussesscommentDetailTableViewCell::kSideMargin,
                        std::numeric_limits<qreal>::max());
    return ui::boundingRectWithSize(content, bounds, font).height() +
           BussesscommentDetailTableViewCell::kTextMargins;
}

int BussessAllCommentViewController::numberOfRowsInSection(kit::TableView*, int) {
    return int(m_dataSouceArray.size());
}

kit::TableViewCell*
BussessAllCommentViewController::cellForRowAtIndexPath(kit::TableView* table,
                                                       const kit::IndexPath& indexPath) {
    // qobject_cast returns null both when nothing was queued for reuse and when the queued cell
    // has another type; either way a new cell is made.
    auto* cell = qobject_cast<BussesscommentDetailTableViewCell*>(
        table->dequeueReusableCellWithIdentifier(BussesscommentDetailTableViewCell::indentify()));
    if (!cell)
        cell = BussesscommentDetailTableViewCell::newCell();
    const int row = indexPath.row;
    // A row outside the list is given a null model.
    cell->setDataModel(row >= 0 && row < m_dataSouceArray.size() ? m_dataSouceArray.at(row)
                                                                 : nullptr);
    return cell;
}

qreal BussessAllCommentViewController::heightForRowAtIndexPath(kit::TableView*,
                                                               const kit::IndexPath& indexPath) {
    const int row = indexPath.row;
    // A row outside the list gets only the margins.
    if (row < 0 || row >= m_dataSouceArray.size())
        return BussesscommentDetailTableViewCell::kTextMargins;
    // Uses the controller's width, which equals the table's width as set by setGeometry.
    return rowHeightForContent(m_dataSouceArray.at(row)->content, width());
}

void BussessAllCommentViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    // The table is only repositioned once the view has loaded, keeping it filling the area below
    // the navigation bar.
    if (m_tableView && isViewLoaded())
        m_tableView->setGeometry(0, BaseNavigationBar::kHeight, width(),
                                 height() - BaseNavigationBar::kHeight);
}
