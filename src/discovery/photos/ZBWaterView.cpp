/*
 * Lays cells out as a multi-column waterfall inside a scroll view that is its own scroll delegate.
 * reloadData drops all views and calls initialize, which reads the info, count and heights from
 * the data source. It gives each cell an origin in the column whose cursor is lowest, records each
 * column end, sorts those ends by descending y, and sets the content height to the greatest.
 * initView then makes the body view and draws the cells in the visible band. After that, each
 * scroll makes at most one change at either edge: cells leaving the band wait in per-identifier
 * reuse queues, and near the bottom a load-more footer appears while isDataEnd is false.
 */
#include "discovery/photos/ZBWaterView.h"

#include "discovery/photos/ZBWaterViewLoadingMore.h"
#include "kit/drawing/View.h"
#include "kit/screens/Window.h"

#include <algorithm>

namespace {

// The grid measures its columns on the screen, not on itself.
// Views may be dropped from inside one of their own signals (a tap that reloads), so they go
// when the event loop next turns.
void dropView(QWidget* view) {
    view->hide();
    view->setParent(nullptr);
    view->deleteLater();
}

} // namespace

ZBWaterView::ZBWaterView(QWidget* parent)
    : kit::ScrollView(parent) {
    // The grid receives its own scroll callbacks, which is how waterScroll runs.
    setDelegate(this);
    setBackgroundColor(Qt::white);
}

ZBWaterView::~ZBWaterView() {
    setDelegate(nullptr);
    clearVector();
    // Queued views have no parent, so only this loop deletes them here.
    for (const QList<ZBFlowView*>& views : std::as_const(m_reusedViews))
        qDeleteAll(views);
}

// Visible views are dropped rather than queued; initialize then drops the queues too, so a reload
// starts with no views at all.
void ZBWaterView::reloadData() {
    for (ZBFlowView* view : std::as_const(m_visibleViews))
        dropView(view);
    m_visibleViews.clear();
    if (m_bodyView)
        dropView(m_bodyView);
    m_bodyView = nullptr;
    clearVector();
    initialize();
}

void ZBWaterView::initialize() {
    // Without a data source the default info has zero columns, so no cell is placed.
    m_waterInfo = waterDataSource ? waterDataSource->infoOfWaterView(this) : CustomWaterInfo{};
    checkWaterInfo();

    m_visibleViews.clear();
    dropReusedViews();
    m_resHeightDic.clear();
    m_visibleRange = {};
    m_topRange = {};

    const double columns = m_waterInfo.numOfColumn;
    // Without a column there is nothing to divide the width by and nowhere to put a cell.
    m_resWidth = columns > 0
                     ? (kit::Window::screenSize().width() - m_waterInfo.leftMargin -
                        m_waterInfo.rightMargin - (columns - 1) * m_waterInfo.horizonPadding) /
                           columns
                     : 0;
    // Screen width 375, margins 10 and 10, padding 5 and two columns give cells (375−20−5)/2 = 175
    // wide, with cursors at x 10 and 190.
    for (int c = 0; c < columns; ++c)
        m_simulatePointVector.emplace_back(
            m_waterInfo.leftMargin + c * (m_resWidth + m_waterInfo.horizonPadding), 0);

    // The count is asked for only when there is a data source and at least one column.
    const qint64 count = waterDataSource && !m_simulatePointVector.empty()
                             ? waterDataSource->numberOfFlowViewInWaterView(this)
                             : 0;
    for (qint64 i = 0; i < count; ++i) {
        const double height = waterDataSource->waterViewHeightOfFlowViewAtIndex(this, i);
        m_resHeightDic.insert(i, float(height));
        // Heights are asked for in index order, and that order decides which column each cell
        // lands in.
        recordDrawPointByHeight(height, i);
    }
    // Descending y puts the greatest column end first; stable sorting keeps equal ends in placing
    // order.
    std::stable_sort(
        m_topEntityVector.begin(), m_topEntityVector.end(),
        [](const TopEntity& a, const TopEntity& b) { return a.point.y() > b.point.y(); });
    setContentSize(
        QSizeF(width(), m_topEntityVector.empty() ? 0.0 : m_topEntityVector.front().point.y()));
    initView();
}

void ZBWaterView::recordDrawPointByHeight(double height, qint64 index) {
    // The first of the lowest cursors: on a tie the leftmost column takes the cell.
    auto cursor =
        std::min_element(m_simulatePointVector.begin(), m_simulatePointVector.end(),
                         [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    // The origin is the cursor before it moves.
    m_bottomDrawPointVector.push_back(*cursor);
    // Padding follows every cell: with padding 5 and heights 100, 50, 30, cell 0 goes to column 0
    // at y 0 (column ends at 105), cell 1 to column 1 at 0 (ends at 55), cell 2 to column 1 at 55
    // (ends at 90).
    cursor->setY(cursor->y() + m_waterInfo.veticalPadding + height);
    m_topEntityVector.push_back(TopEntity{*cursor, index});
}

void ZBWaterView::initView() {
    // Cell origins are relative to this view, which starts topMargin down the content.
    m_bodyView = kit::named<QWidget>(QStringLiteral("bodyView"), contentView());
    m_bodyView->setAttribute(Qt::WA_TranslucentBackground);
    m_bodyView->setGeometry(QRectF(geometry().x(), m_waterInfo.topMargin, width(),
                                   contentSize().height() - m_waterInfo.topMargin)
                                .toRect());
    m_bodyView->show();

    const qint64 count = cellCount();
    if (count == 0)
        return;
    // The band is taken in body-view coordinates, hence topMargin is subtracted from the offset.
    const double y0 = contentOffset().y() - m_waterInfo.topMargin;
    const double y1 = y0 + height();
    for (qint64 i = 0; i < count; ++i) {
        const QPointF origin = m_bottomDrawPointVector[size_t(i)];
        if (cellBottom(i) < y0)
            continue;
        // Origins never decrease with the index, because each one is the lowest cursor at its
        // time, so the first origin below the band ends the loop.
        if (origin.y() > y1)
            break;
        drawView(i, origin);
        m_visibleViews.append(m_lastDrawn);
        // The first drawn cell sets where the visible range starts and sets the top range's length
        // to the number of cells from it to the end.
        if (m_visibleRange.length == 0) {
            m_visibleRange.location = i;
            m_topRange.length = count - i;
        }
        ++m_visibleRange.length;
    }
}

void ZBWaterView::drawView(qint64 index, QPointF origin) {
    // The data source must still be set; the view it returns is re-parented to the body view and
    // sized from the stored width and height.
    ZBFlowView* view = waterDataSource->waterViewFlowViewAtIndex(this, index);
    view->flowViewDelegate = this;
    view->setParent(m_bodyView);
    view->setGeometry(
        QRectF(origin.x(), origin.y(), m_resWidth, double(m_resHeightDic.value(index))).toRect());
    view->show();
    // Callers read this to add the new view to the visible list at the right end.
    m_lastDrawn = view;
}

// The bottom excludes the padding that follows the cell.
double ZBWaterView::cellBottom(qint64 index) const {
    return m_bottomDrawPointVector[size_t(index)].y() + double(m_resHeightDic.value(index));
}

void ZBWaterView::scrollViewDidScroll(kit::ScrollView*) {
    // The grid updates its views before the delegate hears of the scroll.
    waterScroll();
    if (waterDelegate)
        waterDelegate->phoneWaterViewDidScroll(this);
}

void ZBWaterView::waterScroll() {
    if (!m_bodyView)
        return;
    const double y0 = contentOffset().y() - m_waterInfo.topMargin;
    const double y1 = y0 + height();
    const qint64 count = cellCount();
    qint64& first = m_visibleRange.location;
    qint64& n = m_visibleRange.length;

    // In order of priority: recycle the first visible cell once it ends above the band, restore
    // cells above, draw the next cell below, recycle the last visible cell once it starts below
    // the band, and finally the footer. Only one of these happens per scroll.
    if (n > 0 && cellBottom(first) < y0) {
        ZBFlowView* view = m_visibleViews.takeFirst();
        recycleFlowViewIntoReusableQueue(view);
        ++first;
        --n;
        // The top range shrinks with the visible range, moving the top position back by one.
        --m_topRange.length;
        return;
    }
    // Restoring cells above the band ends the call; when there was nothing to restore, the
    // bottom still gets its turn, or a grid scrolled past its first cell would stop filling.
    if (first > 0 && waterScrollTop(y0))
        return;
    // The next cell is drawn once its origin rises above the band's bottom.
    if (first + n < count && m_bottomDrawPointVector[size_t(first + n)].y() < y1) {
        drawView(first + n, m_bottomDrawPointVector[size_t(first + n)]);
        m_visibleViews.append(m_lastDrawn);
        ++n;
        return;
    }
    // The last visible cell goes once its origin falls below the band.
    if (n > 0 && first + n <= count && m_bottomDrawPointVector[size_t(first + n - 1)].y() > y1) {
        ZBFlowView* view = m_visibleViews.takeLast();
        recycleFlowViewIntoReusableQueue(view);
        --n;
        return;
    }
    // The footer appears when the viewport's bottom reaches the content height less bottomMargin,
    // and only while no footer exists.
    if (!isDataEnd && !m_footView &&
        contentOffset().y() + height() >= contentSize().height() - m_waterInfo.bottomMargin) {
        const double contentHeight = contentSize().height() + 50;
        setContentSize(QSizeF(contentSize().width(), contentHeight));
        // With content 1000 and bottomMargin 10 the content grows to 1050 and the 40-high footer
        // spans y 1000 to 1040.
        const QRectF frame(0, contentHeight - m_waterInfo.bottomMargin - 40,
                           kit::Window::screenSize().width(), 40);
        // The action runs inside loadingMoreWithFrame; a delegate that destroys the grid there
        // leaves self null.
        QPointer<ZBWaterView> self(this);
        const quint64 ended = m_loadMoreEnds;
        QWidget* footer = loadingMoreWithFrame(this, frame, [self] {
            if (self)
                self->loadMore();
        });
        // The footer starts the loading before it is in place; a delegate that answers at once
        // has already ended that loading, and its footer would otherwise never go.
        if (!self || m_loadMoreEnds != ended) {
            delete footer;
            return;
        }
        m_footView = footer;
        // As a child of the content view the footer scrolls with the cells.
        footer->setParent(contentView());
        footer->show();
    }
}

bool ZBWaterView::waterScrollTop(double y0) {
    // The top range's end indexes the column ends sorted by descending y; out of range means there
    // is nothing to restore.
    const qint64 position = m_topRange.location + m_topRange.length;
    if (position < 0 || position >= qint64(m_topEntityVector.size()))
        return false;
    const TopEntity& entity = m_topEntityVector[size_t(position)];
    // Only an end that lies below the band's top leads to restoring.
    if (entity.point.y() <= y0)
        return false;
    bool drew = false;
    // Cells are restored backwards from just before the first visible one down to the entity's
    // index; when that index is not below the first, nothing is drawn and false is returned.
    for (qint64 i = m_visibleRange.location - 1; i >= entity.index && i >= 0; --i) {
        drawView(i, m_bottomDrawPointVector[size_t(i)]);
        m_visibleViews.prepend(m_lastDrawn);
        --m_visibleRange.location;
        ++m_visibleRange.length;
        // Every restored cell moves the top position one place further.
        ++m_topRange.length;
        drew = true;
    }
    return drew;
}

void ZBWaterView::recycleFlowViewIntoReusableQueue(ZBFlowView* view) {
    if (!view)
        return;
    // A view without an identifier has no queue and is deleted instead.
    if (view->reuseIdentifier.isEmpty()) {
        dropView(view);
        return;
    }
    view->hide();
    view->setParent(nullptr);
    // The grid owns a queued view until it is dequeued; the first view with a new identifier
    // creates its queue.
    m_reusedViews[view->reuseIdentifier].append(view);
}

ZBFlowView* ZBWaterView::dequeueReusableCellWithIdentifier(const QString& identifier) {
    if (identifier.isEmpty())
        return nullptr;
    auto it = m_reusedViews.find(identifier);
    if (it == m_reusedViews.end() || it->isEmpty())
        return nullptr;
    // The most recently queued view comes back first, and the caller takes it over.
    return it->takeLast();
}

int ZBWaterView::reusableViewCount() const {
    int count = 0;
    for (const QList<ZBFlowView*>& views : m_reusedViews)
        count += int(views.size());
    return count;
}

// Queued views are deleted on the next turn of the event loop.
void ZBWaterView::dropReusedViews() {
    for (const QList<ZBFlowView*>& views : std::as_const(m_reusedViews))
        for (ZBFlowView* view : views)
            dropView(view);
    m_reusedViews.clear();
}

// Heights are not cleared here; initialize clears them.
void ZBWaterView::clearVector() {
    m_bottomDrawPointVector.clear();
    m_topEntityVector.clear();
    m_simulatePointVector.clear();
}

void ZBWaterView::loadMore() {
    if (waterDelegate)
        waterDelegate->needLoadMoreByWaterView(this);
}

void ZBWaterView::endLoadMore() {
    // The counter moves even without a footer, so a footer still being made when this runs is
    // recognised as already ended.
    ++m_loadMoreEnds;
    if (m_footView)
        dropView(m_footView);
    m_footView = nullptr;
}

void ZBWaterView::pressedAtFlowView(ZBFlowView* flowView) {
    // The grid never writes flowView->index; the delegate gets whatever value the view carries.
    if (waterDelegate)
        waterDelegate->waterView(this, flowView->index);
}
