/*
 * Lays out a sectioned, scrolling list in two steps. computeLayout asks the data source and
 * delegate for counts and heights once and stores the running tops and bottoms of every section,
 * header, row and footer in flat arrays. layoutSubviews then binary-searches those arrays for the
 * rows inside the visible bounds, asks the data source for cells of rows newly in view and returns
 * cells that leave to the reuse pool. Section header and footer views are asked of the delegate
 * lazily and kept per section until the next reloadData. Nothing is laid out before the first
 * reloadData.
 */
#include "kit/lists/TableView.h"

#include "kit/lists/TouchRouter.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace kit {

// The letters down the right edge of a table. A press or a slide over a letter jumps there.
class TableSectionIndex : public QWidget {
public:
    explicit TableSectionIndex(TableView* table, QWidget* parent)
        : QWidget(parent)
        , m_table(table) {
        setObjectName(QStringLiteral("kitSectionIndex"));
        // A finger sliding down the letters moves through them, not the list beneath.
        TouchRouter::setKeepsDrags(this);
    }

    // Kept equal to the table's constant, since placeAuxiliaryViews sizes this widget from it.
    static constexpr int kWidth = TableView::kSectionIndexWidth;
    // The tallest a title band gets; titles squeeze below this when there are too many to fit.
    static constexpr qreal kLineHeight = 15;

    QColor color = QColor(0, 122, 255);
    QColor background = Qt::transparent;
    QColor trackingBackground = Qt::transparent;

    // Bands are min(15, height/count) tall and the stack is centred vertically. Example: height
    // 300 and 10 titles give bands of 15 starting at (300-150)/2 = 75, so title 2 spans 105 to
    // 120; with 40 titles the bands are 7.5 and start at 0.
    QRectF titleRect(int index) const {
        const int count = int(m_table->m_indexTitles.size());
        const qreal line = count > 0 ? std::min(kLineHeight, height() / qreal(count)) : 0;
        const qreal top = (height() - line * count) / 2;
        return QRectF(0, top + line * index, width(), line);
    }

    // Divides the offset from the first band by the band height and clamps, so a touch above or
    // below the stack picks the first or last title. With the bands above, y 110 gives 2 and y 10
    // gives 0. It returns -1 when there are no titles or the widget has no height.
    int indexAt(qreal y) const {
        const int count = int(m_table->m_indexTitles.size());
        if (count == 0)
            return -1;
        const QRectF first = titleRect(0);
        if (first.height() <= 0)
            return -1;
        return std::clamp(int((y - first.top()) / first.height()), 0, count - 1);
    }

protected:
    // While a press is held the tracking colour replaces the normal background.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), m_tracking ? trackingBackground : background);
        QFont font = painter.font();
        font.setPixelSize(11);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(color);
        for (int i = 0; i < m_table->m_indexTitles.size(); ++i)
            painter.drawText(titleRect(i), Qt::AlignCenter, m_table->m_indexTitles.at(i));
    }
    // Clearing m_last lets a new press jump to the same title the previous gesture ended on.
    void mousePressEvent(QMouseEvent* event) override {
        m_tracking = true;
        m_last = -1;
        touch(event->position().y());
        update();
    }
    void mouseMoveEvent(QMouseEvent* event) override { touch(event->position().y()); }
    void mouseReleaseEvent(QMouseEvent*) override {
        m_tracking = false;
        update();
    }

private:
    // Jumps only when the title under the finger changes, so moving within one band does not
    // scroll again and again.
    void touch(qreal y) {
        const int index = indexAt(y);
        if (index < 0 || index == m_last)
            return;
        m_last = index;
        m_table->touchSectionIndexTitle(index);
    }

    TableView* m_table;
    bool m_tracking = false;
    // Title last jumped to during the current press, or -1.
    int m_last = -1;
};

// These defaults return the table's own properties, which is also what computeLayout uses when no
// delegate is set.
qreal TableViewDelegate::heightForRowAtIndexPath(TableView* tableView, const IndexPath&) {
    return tableView->rowHeight();
}

qreal TableViewDelegate::heightForHeaderInSection(TableView* tableView, int) {
    return tableView->sectionHeaderHeight();
}

qreal TableViewDelegate::heightForFooterInSection(TableView* tableView, int) {
    return tableView->sectionFooterHeight();
}

// The index widget is a child of the viewport rather than the content view, and
// placeAuxiliaryViews gives it viewport geometry. It stays hidden until computeLayout finds
// titles.
TableView::TableView(Style style, QWidget* parent)
    : ScrollView(parent)
    , m_style(style) {
    setAlwaysBounceVertical(true);
    setShowsHorizontalScrollIndicator(false);
    setBackgroundColor(style == Style::Grouped ? QColor(239, 239, 244) : QColor(Qt::white));
    m_index = new TableSectionIndex(this, viewport());
    m_index->hide();
}

TableView::~TableView() = default;

// The typed reference is kept here for the table's own callbacks; the base class gets the same
// object for its scroll callbacks.
void TableView::setDelegate(TableViewDelegate* delegate) {
    m_tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

// Only cells already on screen are updated here; layoutSubviews applies the style to each cell it
// places afterwards.
void TableView::setSeparatorStyle(SeparatorStyle style) {
    m_separatorStyle = style;
    for (TableViewCell* cell : std::as_const(m_visible))
        cell->setSeparatorVisible(style == SeparatorStyle::SingleLine);
}

void TableView::setSeparatorColor(const QColor& color) {
    m_separatorColor = color;
    for (TableViewCell* cell : std::as_const(m_visible))
        cell->setSeparatorColor(color);
}

// The replaced view is moved back under the table and hidden, not deleted. Its height is read only
// in computeLayout, so a later height change needs a reload. Before the first reloadData there are
// no row positions to shift, so layout waits.
void TableView::setTableHeaderView(QWidget* view) {
    if (m_tableHeader == view)
        return;
    if (m_tableHeader) {
        m_tableHeader->hide();
        m_tableHeader->setParent(this);
    }
    m_tableHeader = view;
    if (view) {
        view->setParent(contentView());
        view->show();
    }
    if (m_loaded)
        computeLayout();
}

// Same rules as the table header view, but at the bottom, placed at m_footerTop.
void TableView::setTableFooterView(QWidget* view) {
    if (m_tableFooter == view)
        return;
    if (m_tableFooter) {
        m_tableFooter->hide();
        m_tableFooter->setParent(this);
    }
    m_tableFooter = view;
    if (view) {
        view->setParent(contentView());
        view->show();
    }
    if (m_loaded)
        computeLayout();
}

void TableView::reloadData() {
    if (m_inLayout) {
        // Asked for from inside a cell request: the rows being placed must stay valid.
        m_reloadPending = true;
        return;
    }
    // From here on layoutSubviews does its work.
    m_loaded = true;
    // As on the phone, a reload forgets the chosen row: coming back to a list that reloads as
    // it appears shows no row still chosen.
    m_selected = {-1, -1};
    // Shown cells go back to the pool, so the data source can dequeue them again during the layout
    // below.
    for (TableViewCell* cell : std::as_const(m_visible))
        m_reuse.put(cell);
    m_visible.clear();
    // Old section views are hidden but kept until after layout, because the delegate may hand the
    // same widget back. The maps are emptied so the delegate is asked again for each section.
    QList<QPointer<QWidget>> old = m_headers.values() + m_footers.values();
    m_headers.clear();
    m_footers.clear();
    for (const QPointer<QWidget>& view : old)
        if (view)
            view->hide();
    computeLayout();
    // A delegate may hand back a view it keeps; only views no longer shown are dropped.
    for (const QPointer<QWidget>& view : old) {
        if (view &&
            !std::any_of(m_headers.cbegin(), m_headers.cend(),
                         [&](const QPointer<QWidget>& v) { return v == view; }) &&
            !std::any_of(m_footers.cbegin(), m_footers.cend(),
                         [&](const QPointer<QWidget>& v) { return v == view; }))
            view->deleteLater();
    }
}

// One pass with a running y. Example: table header 50, section header 20, two rows of 44 and
// footer 10 give section top 50, rows [70,114) and [114,158), and m_footerTop 168.
void TableView::computeLayout() {
    // Negative counts become 0. Sections exist only with a data source, so the loop below may call
    // it without a check.
    const int sections = m_dataSource ? std::max(0, m_dataSource->numberOfSections(this)) : 0;
    m_sectionTop.assign(sections, 0);
    m_headerHeight.assign(sections, 0);
    m_footerHeight.assign(sections, 0);
    // One extra entry holds the total row count, so section s always has m_rowBase[s+1] -
    // m_rowBase[s] rows, the last one included.
    m_rowBase.assign(sections + 1, 0);
    m_rowTop.clear();
    m_rowBottom.clear();
    qreal y = m_tableHeader ? m_tableHeader->height() : 0;
    for (int s = 0; s < sections; ++s) {
        m_sectionTop[s] = y;
        m_headerHeight[s] =
            std::max<qreal>(0, m_tableDelegate ? m_tableDelegate->heightForHeaderInSection(this, s)
                                               : m_sectionHeaderHeight);
        y += m_headerHeight[s];
        const int rows = std::max(0, m_dataSource->numberOfRowsInSection(this, s));
        m_rowBase[s] = int(m_rowTop.size());
        for (int r = 0; r < rows; ++r) {
            // Negative heights become 0, so m_rowTop and m_rowBottom never decrease, which the
            // binary searches rely on.
            const qreal h = std::max<qreal>(
                0, m_tableDelegate ? m_tableDelegate->heightForRowAtIndexPath(this, {s, r})
                                   : m_rowHeight);
            m_rowTop.push_back(y);
            y += h;
            m_rowBottom.push_back(y);
        }
        m_footerHeight[s] =
            std::max<qreal>(0, m_tableDelegate ? m_tableDelegate->heightForFooterInSection(this, s)
                                               : m_sectionFooterHeight);
        y += m_footerHeight[s];
    }
    m_rowBase[sections] = int(m_rowTop.size());
    m_footerTop = y;
    if (m_tableFooter)
        y += m_tableFooter->height();

    // The index is shown only when the data source gives at least one title.
    m_indexTitles = m_dataSource ? m_dataSource->sectionIndexTitles(this) : QStringList();
    m_index->setVisible(!m_indexTitles.isEmpty());
    m_index->update();

    // A selection pointing past the new counts is dropped.
    if (m_selected.isValid() && globalRow(m_selected) < 0)
        m_selected = {-1, -1};
    // Setting the size lays out when it changes; the explicit call covers the same size.
    setContentSize(QSizeF(viewportSize().width(), y));
    layoutSubviews();
}

// With m_rowBase {0,3,3,5}, section 1 has 0 rows and section 2 has 2.
int TableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= numberOfSections())
        return 0;
    return m_rowBase[section + 1] - m_rowBase[section];
}

// Gives the row's position in the flat arrays, or -1 for any path outside the current counts.
int TableView::globalRow(const IndexPath& indexPath) const {
    if (indexPath.section < 0 || indexPath.section >= numberOfSections() || indexPath.row < 0 ||
        indexPath.row >= numberOfRowsInSection(indexPath.section))
        return -1;
    return m_rowBase[indexPath.section] + indexPath.row;
}

// Expects a row in range. With m_rowBase {0,3,3,5}, row 3 searches {0,3,3}, lands past the end,
// and gives section 2, row 0, so the empty section 1 is skipped.
IndexPath TableView::pathForGlobalRow(int row) const {
    // The last section whose first row is at or before the row (empty sections share a base).
    auto it = std::upper_bound(m_rowBase.begin(), m_rowBase.end() - 1, row);
    const int section = int(it - m_rowBase.begin()) - 1;
    return {section, row - m_rowBase[section]};
}

QRectF TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const {
    const int row = globalRow(indexPath);
    if (row < 0)
        return {};
    return QRectF(0, m_rowTop[row], viewportSize().width(), m_rowBottom[row] - m_rowTop[row]);
}

// Runs from the section's top to the next section's top, or to m_footerTop for the last one, so
// header, rows and footer are all inside it.
QRectF TableView::rectForSection(int section) const {
    if (section < 0 || section >= numberOfSections())
        return {};
    const qreal bottom = section + 1 < numberOfSections() ? m_sectionTop[section + 1] : m_footerTop;
    return QRectF(0, m_sectionTop[section], viewportSize().width(), bottom - m_sectionTop[section]);
}

QRectF TableView::rectForHeaderInSection(int section) const {
    if (section < 0 || section >= numberOfSections())
        return {};
    return QRectF(0, m_sectionTop[section], viewportSize().width(), m_headerHeight[section]);
}

// Finds the first row ending below y, then rejects it if it starts below y, as for points in
// headers, footers or past the end. A boundary point belongs to the lower row: with rows [70,114)
// and [114,158), y 114 gives row 1. Rows of no height are never hit.
IndexPath TableView::indexPathForRowAtPoint(QPointF point) const {
    auto it = std::upper_bound(m_rowBottom.begin(), m_rowBottom.end(), point.y());
    if (it == m_rowBottom.end())
        return {-1, -1};
    const int row = int(it - m_rowBottom.begin());
    if (m_rowTop[row] > point.y())
        return {-1, -1};
    return pathForGlobalRow(row);
}

// An invalid path gives key -1, which is never stored, so the result is null.
TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const {
    return m_visible.value(globalRow(indexPath), nullptr);
}

IndexPath TableView::indexPathForCell(const TableViewCell* cell) const {
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it)
        if (it.value() == cell)
            return pathForGlobalRow(it.key());
    return {-1, -1};
}

QList<TableViewCell*> TableView::visibleCells() const {
    return m_visible.values();
}

// The map's keys ascend, so paths come out in top-to-bottom order.
QList<IndexPath> TableView::indexPathsForVisibleRows() const {
    QList<IndexPath> paths;
    for (int row : m_visible.keys())
        paths << pathForGlobalRow(row);
    return paths;
}

QWidget* TableView::headerViewForSection(int section) const {
    return m_headers.value(section).data();
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& identifier) {
    return m_reuse.take(identifier);
}

void TableView::registerCellFactory(const QString& identifier,
                                    std::function<TableViewCell*()> factory) {
    m_reuse.registerFactory(identifier, std::move(factory));
}

int TableView::cellWidgetCount() const {
    return int(m_visible.size()) + m_reuse.waitingCount();
}

// m_inLayout stops nested runs, such as those set off by cell requests or geometry changes made
// below.
void TableView::layoutSubviews() {
    if (!m_loaded || m_inLayout)
        return;
    m_inLayout = true;
    // Content width follows the viewport, so rows stretch when the table is resized.
    if (contentSize().width() != viewportSize().width())
        setContentSize(QSizeF(viewportSize().width(), contentSize().height()));
    const QRectF visible = bounds();
    const qreal width = visible.width();
    const qreal top = visible.top();
    const qreal bottom = visible.bottom();

    // First row reaching into the view; rows of no height count when they sit inside it.
    int first =
        int(std::lower_bound(m_rowBottom.begin(), m_rowBottom.end(), top) - m_rowBottom.begin());
    // A row ending exactly at the top of the view is skipped unless it has no height. With the
    // view top at 114, row [70,114) is skipped and [114,158) is first.
    while (first < int(m_rowBottom.size()) && m_rowBottom[first] == top && m_rowTop[first] < top)
        ++first;
    // last is exclusive: every row starting above the bottom edge.
    int last = first;
    while (last < int(m_rowTop.size()) && m_rowTop[last] < bottom)
        ++last;

    // Cells that left the band are queued before new rows are filled, so the data source can
    // dequeue them in this same pass.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (it.key() < first || it.key() >= last) {
            m_reuse.put(it.value());
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    for (int row = first; row < last; ++row) {
        TableViewCell* cell = m_visible.value(row, nullptr);
        const IndexPath path = pathForGlobalRow(row);
        // Only rows new to the band get a cell; rows already shown keep theirs and just get new
        // geometry.
        if (!cell) {
            cell = m_dataSource ? m_dataSource->cellForRowAtIndexPath(this, path) : nullptr;
            // A data source that gives no cell gets an empty row rather than a hole.
            if (!cell)
                cell = new TableViewCell;
            // Takes the cell out of the pool if it is waiting there, so one widget is not both
            // shown and queued.
            m_reuse.remove(cell);
            if (cell->parentWidget() != contentView())
                cell->setParent(contentView());
            // Rows are the bottom layer: a placeholder or note shown over the list stays on top.
            cell->lower();
            cell->setSeparatorVisible(m_separatorStyle == SeparatorStyle::SingleLine);
            cell->setSeparatorColor(m_separatorColor);
            // A reused cell carries its old state, so selection is set from m_selected.
            cell->setSelected(path == m_selected);
            m_visible.insert(row, cell);
        }
        // Top and bottom are rounded separately so neighbouring rows share an edge with no gap or
        // overlap: top 70.4 and bottom 114.6 give y 70 and height 45.
        cell->setGeometry(0, qRound(m_rowTop[row]), qRound(width),
                          qRound(m_rowBottom[row]) - qRound(m_rowTop[row]));
        cell->show();
    }
    placeAuxiliaryViews();
    m_inLayout = false;
    // The deferred reload runs only after m_inLayout is cleared, so it is not put off again.
    if (m_reloadPending) {
        m_reloadPending = false;
        reloadData();
    }
}

// Example for a plain header: section top 100, header 20, section bottom 400, footer 10 give a
// floor of 370. A visible top of 250 puts the header at 250, 380 pins it at 370 as the next
// section pushes it up, and 50 leaves it at 100. Grouped headers never move.
QRectF TableView::headerRect(int section, qreal visibleTop) const {
    QRectF rect = rectForHeaderInSection(section);
    if (m_style == Style::Plain && rect.height() > 0) {
        // Plain headers float at the top while their section is passing under them.
        const QRectF whole = rectForSection(section);
        const qreal floor = whole.bottom() - m_footerHeight[section] - rect.height();
        rect.moveTop(std::max(rect.top(), std::min(visibleTop, floor)));
    }
    return rect;
}

// Section views are made when first in view and kept while hidden. A null answer is stored too, so
// the delegate is not asked again for that section until reloadData.
void TableView::placeSectionViews(bool header) {
    const QRectF visible = bounds();
    // The inset is added so a floating header stops below it.
    const qreal visibleTop = visible.top() + contentInset().top();
    QMap<int, QPointer<QWidget>>& views = header ? m_headers : m_footers;
    for (int s = 0; s < numberOfSections(); ++s) {
        QRectF rect;
        if (header) {
            rect = headerRect(s, visibleTop);
        } else {
            const QRectF whole = rectForSection(s);
            rect = QRectF(0, whole.bottom() - m_footerHeight[s], whole.width(), m_footerHeight[s]);
        }
        const bool shown = rect.height() > 0 && rect.intersects(visible);
        QPointer<QWidget> view = views.value(s);
        if (!shown) {
            if (view)
                view->hide();
            continue;
        }
        if (!views.contains(s)) {
            QWidget* made = nullptr;
            if (m_tableDelegate)
                made = header ? m_tableDelegate->viewForHeaderInSection(this, s)
                              : m_tableDelegate->viewForFooterInSection(this, s);
            view = made;
            views.insert(s, view);
            if (view)
                view->setParent(contentView());
        }
        if (!view)
            continue;
        view->setGeometry(rect.toRect());
        view->show();
        // Raised above the cells; headers are placed after footers, so they end up above footers
        // where the two overlap.
        view->raise();
    }
}

// The index is placed in viewport coordinates down the right edge and raised last, so it lies
// above headers.
void TableView::placeAuxiliaryViews() {
    const int width = qRound(viewportSize().width());
    if (m_tableHeader)
        m_tableHeader->setGeometry(0, 0, width, m_tableHeader->height());
    if (m_tableFooter)
        m_tableFooter->setGeometry(0, qRound(m_footerTop), width, m_tableFooter->height());
    placeSectionViews(false);
    placeSectionViews(true);
    m_index->setGeometry(width - TableSectionIndex::kWidth, 0, TableSectionIndex::kWidth,
                         qRound(viewportSize().height()));
    m_index->raise();
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position,
                                       bool animated) {
    const QRectF rect = rectForRowAtIndexPath(indexPath);
    // Leaves only for a path outside the table; a row of no height still scrolls.
    if (rect.isNull() && globalRow(indexPath) < 0)
        return;
    const QRectF visible = bounds();
    const qreal insetTop = contentInset().top();
    qreal y = contentOffset().y();
    // Top puts the row just under the inset, Middle centres it and Bottom aligns its bottom. None
    // scrolls the least needed and does not move if the row is already in full view. Example for
    // None: view 0 to 400, inset 0, row [500,544) gives 144.
    switch (position) {
    case ScrollPosition::Top:
        y = rect.top() - insetTop;
        break;
    case ScrollPosition::Middle:
        y = rect.center().y() - visible.height() / 2;
        break;
    case ScrollPosition::Bottom:
        y = rect.bottom() - visible.height();
        break;
    case ScrollPosition::None:
        if (rect.top() < visible.top() + insetTop)
            y = rect.top() - insetTop;
        else if (rect.bottom() > visible.bottom())
            y = rect.bottom() - visible.height();
        break;
    }
    // The result is kept within the scroll range, so rows near either end cannot reach every
    // position.
    y = std::clamp(y, minimumContentOffset().y(), maximumContentOffset().y());
    setContentOffset(QPointF(contentOffset().x(), y), animated);
}

void TableView::scrollToSection(int section, bool animated) {
    if (section < 0 || section >= numberOfSections())
        return;
    // Puts the section's top just under the inset, kept within the scroll range.
    const qreal y = std::clamp(m_sectionTop[section] - contentInset().top(),
                               minimumContentOffset().y(), maximumContentOffset().y());
    setContentOffset(QPointF(contentOffset().x(), y), animated);
}

// Taps on gaps, headers or footers select nothing; a selection is made before the delegate hears
// of it.
void TableView::tapAtContentPoint(QPointF point) {
    if (!m_allowsSelection)
        return;
    // A floating header covers the rows beneath it.
    for (const QPointer<QWidget>& view : std::as_const(m_headers))
        if (view && view->isVisible() && view->geometry().contains(point.toPoint()))
            return;
    const IndexPath path = indexPathForRowAtPoint(point);
    if (!path.isValid())
        return;
    selectRowAtIndexPath(path);
    if (m_tableDelegate)
        m_tableDelegate->didSelectRowAtIndexPath(this, path);
}

// Paths outside the table are ignored. Only cells on screen are updated here; other rows get their
// state in layoutSubviews.
void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool) {
    if (globalRow(indexPath) < 0)
        return;
    if (TableViewCell* old = cellForRowAtIndexPath(m_selected))
        old->setSelected(false);
    m_selected = indexPath;
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true);
}

// Acts only on the row currently selected.
void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool) {
    if (indexPath != m_selected)
        return;
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false);
    m_selected = {-1, -1};
}

void TableView::setSectionIndexColor(const QColor& color) {
    m_index->color = color;
    m_index->update();
}

void TableView::setSectionIndexBackgroundColor(const QColor& color) {
    m_index->background = color;
    m_index->update();
}

// No repaint is needed, as this colour shows only during a press, and the press repaints.
void TableView::setSectionIndexTrackingBackgroundColor(const QColor& color) {
    m_index->trackingBackground = color;
}

QWidget* TableView::sectionIndexView() const {
    return m_index;
}

// The data source maps the title to a section (by default its position); scrollToSection ignores a
// section out of range.
void TableView::touchSectionIndexTitle(int index) {
    if (!m_dataSource || index < 0 || index >= m_indexTitles.size())
        return;
    const int section =
        m_dataSource->sectionForSectionIndexTitle(this, m_indexTitles.at(index), index);
    scrollToSection(section);
}

} // namespace kit
