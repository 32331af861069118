/*
 * Keeps the item counts read from the data source, asks the layout where everything goes, and
 * holds widgets only for the cells whose frames fall inside bounds(). Cells that leave that
 * rectangle go into the reuse pool, where the data source can dequeue them again. reloadData marks
 * the view loaded, gives back every cell, deletes the headers and footers, rereads the counts and
 * drops a selection that no longer exists. relayout then runs prepareLayout, updates the content
 * size and places the widgets. Nothing is laid out before the first reloadData, and the selection
 * lives as an index path that is applied to a cell when its widget appears.
 */
#include "kit/lists/CollectionView.h"

#include <algorithm>

namespace kit {

CollectionView::CollectionView(std::unique_ptr<CollectionViewLayout> layout, QWidget* parent)
    : ScrollView(parent) {
    // Going through the setter sets the layout's back pointer and the bounce axis.
    setCollectionViewLayout(std::move(layout));
}

CollectionView::~CollectionView() = default;

void CollectionView::setCollectionViewLayout(std::unique_ptr<CollectionViewLayout> layout) {
    // The layout is given a pointer back to this view, so that prepareLayout can read the counts,
    // sizes and viewport size.
    m_layout = std::move(layout);
    if (m_layout)
        m_layout->m_collectionView = this;
    // A null layout counts as vertical, so vertical bounce is on unless the layout scrolls
    // horizontally.
    const bool horizontal = m_layout && m_layout->scrollsHorizontally();
    setAlwaysBounceVertical(!horizontal);
    if (m_loaded)
        relayout();
}

void CollectionView::setDelegate(CollectionViewDelegate* delegate) {
    // The typed pointer serves the collection callbacks, and the base class gets the same object
    // for its scroll callbacks.
    m_collectionDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

void CollectionView::registerCellFactory(const QString& identifier, CellFactory factory) {
    m_reuse.registerFactory(identifier, std::move(factory));
}

CollectionViewCell*
CollectionView::dequeueReusableCellWithReuseIdentifier(const QString& identifier,
                                                       const IndexPath&) {
    // A cell made by a factory with no identifier of its own is given the one it was dequeued
    // under.
    CollectionViewCell* cell = m_reuse.take(identifier);
    // A factory's cell belongs to the identifier it was made for.
    if (cell && cell->reuseIdentifier().isEmpty())
        cell->setReuseIdentifier(identifier);
    return cell;
}

void CollectionView::reloadData() {
    // The flag is set first, because layoutSubviews does nothing until it is true.
    m_loaded = true;
    // Visible cells are pooled rather than deleted, so the next layout pass can dequeue them
    // again.
    for (CollectionViewCell* cell : std::as_const(m_visible))
        m_reuse.put(cell);
    m_visible.clear();
    // Headers and footers are deleted and forgotten, so the data source is asked for them afresh.
    // QPointer skips any that are already destroyed.
    for (auto* views : {&m_headers, &m_footers}) {
        for (const QPointer<QWidget>& view : std::as_const(*views))
            if (view)
                view->deleteLater();
        views->clear();
    }
    m_itemCounts.clear();
    // With no data source there are zero sections, and negative counts are treated as zero.
    const int sections = m_dataSource ? std::max(0, m_dataSource->numberOfSections(this)) : 0;
    for (int s = 0; s < sections; ++s)
        m_itemCounts.push_back(std::max(0, m_dataSource->numberOfItemsInSection(this, s)));
    // Checked against the counts just read. For example, a selection of {2, 5} is cleared when
    // section 2 now has 3 items.
    if (m_selected.isValid() && (m_selected.section >= sections ||
                                 m_selected.item() >= numberOfItemsInSection(m_selected.section)))
        m_selected = {-1, -1};
    relayout();
}

void CollectionView::relayout() {
    if (!m_layout)
        return;
    // prepareLayout must run before the content size and element rectangles are read from the
    // layout.
    m_layout->prepareLayout();
    const QSizeF size = m_layout->collectionViewContentSize();
    if (size != contentSize())
        setContentSize(size);
    layoutSubviews();
}

void CollectionView::resizeEvent(QResizeEvent* event) {
    ScrollView::resizeEvent(event);
    // Line breaks depend on the width, so the layout is worked out again.
    if (m_loaded)
        relayout();
}

int CollectionView::numberOfItemsInSection(int section) const {
    if (section < 0 || section >= numberOfSections())
        return 0;
    return m_itemCounts[section];
}

QSizeF CollectionView::sizeForItemAtIndexPath(CollectionViewLayout* layout,
                                              const IndexPath& indexPath) {
    return m_collectionDelegate
               ? m_collectionDelegate->sizeForItemAtIndexPath(this, layout, indexPath)
               : QSizeF();
}

CollectionViewCell* CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) const {
    // Null for any item that has no widget in view.
    return m_visible.value(indexPath, nullptr);
}

IndexPath CollectionView::indexPathForItemAtPoint(QPointF point) const {
    if (!m_layout)
        return {-1, -1};
    // A 1×1 rectangle at the point narrows the search, and contains() keeps only a cell frame that
    // really covers the point. Headers and footers are never returned.
    for (const auto& attributes :
         m_layout->layoutAttributesForElementsInRect(QRectF(point, QSizeF(1, 1))))
        if (attributes.kind == CollectionViewLayoutAttributes::Kind::Cell &&
            attributes.frame.contains(point))
            return attributes.indexPath;
    return {-1, -1};
}

int CollectionView::cellWidgetCount() const {
    // Widgets in view plus those waiting in the pool.
    return int(m_visible.size()) + m_reuse.waitingCount();
}

void CollectionView::layoutSubviews() {
    // m_inLayout blocks a nested pass while cells are being placed.
    if (!m_loaded || m_inLayout || !m_layout)
        return;
    m_inLayout = true;
    const QList<CollectionViewLayoutAttributes> shown =
        m_layout->layoutAttributesForElementsInRect(bounds());
    QMap<IndexPath, QRectF> cells;
    QMap<int, QRectF> headers;
    QMap<int, QRectF> footers;
    // Header and footer frames are keyed by section alone.
    for (const auto& attributes : shown) {
        switch (attributes.kind) {
        case CollectionViewLayoutAttributes::Kind::Cell:
            cells.insert(attributes.indexPath, attributes.frame);
            break;
        case CollectionViewLayoutAttributes::Kind::Header:
            headers.insert(attributes.indexPath.section, attributes.frame);
            break;
        case CollectionViewLayoutAttributes::Kind::Footer:
            footers.insert(attributes.indexPath.section, attributes.frame);
            break;
        }
    }
    // Cells that left the rectangle are pooled before new ones are made, so the data source can
    // dequeue them in this same pass.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (!cells.contains(it.key())) {
            m_reuse.put(it.value());
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        CollectionViewCell* cell = m_visible.value(it.key(), nullptr);
        if (!cell) {
            cell = m_dataSource ? m_dataSource->cellForItemAtIndexPath(this, it.key()) : nullptr;
            // A data source that gives no cell gets an empty item rather than a hole.
            if (!cell)
                cell = new CollectionViewCell;
            // A cell that is shown must not also wait in the pool.
            m_reuse.remove(cell);
            if (cell->parentWidget() != contentView())
                cell->setParent(contentView());
            // Rows are the bottom layer: a placeholder or note shown over the list stays on top.
            cell->lower();
            // Selection is set only when a widget comes into view. selectItemAtIndexPath updates
            // the cells already shown.
            cell->setSelected(it.key() == m_selected);
            m_visible.insert(it.key(), cell);
        }
        // Geometry is applied on every pass, to kept cells as well as new ones.
        cell->setGeometry(it.value().toRect());
        cell->show();
    }

    // Views out of range are hidden, not deleted. Each section is asked at most once per reload,
    // and a null answer is stored so it is not asked again.
    auto place = [this](QMap<int, QPointer<QWidget>>& views, const QMap<int, QRectF>& frames,
                        bool header) {
        for (auto it = views.begin(); it != views.end(); ++it)
            if (it.value() && !frames.contains(it.key()))
                it.value()->hide();
        for (auto it = frames.cbegin(); it != frames.cend(); ++it) {
            if (!views.contains(it.key())) {
                QWidget* made = nullptr;
                if (m_dataSource)
                    made = header ? m_dataSource->viewForHeaderInSection(this, it.key())
                                  : m_dataSource->viewForFooterInSection(this, it.key());
                if (made)
                    made->setParent(contentView());
                views.insert(it.key(), made);
            }
            if (QWidget* view = views.value(it.key())) {
                view->setGeometry(it.value().toRect());
                view->show();
            }
        }
    };
    place(m_headers, headers, true);
    place(m_footers, footers, false);
    m_inLayout = false;
}

void CollectionView::tapAtContentPoint(QPointF point) {
    // A tap that hits no cell neither selects nor notifies.
    const IndexPath path = indexPathForItemAtPoint(point);
    if (!path.isValid())
        return;
    selectItemAtIndexPath(path);
    if (m_collectionDelegate)
        m_collectionDelegate->didSelectItemAtIndexPath(this, path);
}

void CollectionView::selectItemAtIndexPath(const IndexPath& indexPath) {
    // The old cell is deselected only if its widget is in view.
    if (CollectionViewCell* old = cellForItemAtIndexPath(m_selected))
        old->setSelected(false);
    m_selected = indexPath;
    if (CollectionViewCell* cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(true);
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& indexPath, bool animated) {
    if (!m_layout)
        return;
    const QRectF frame = m_layout->frameForItemAtIndexPath(indexPath);
    // A null frame means the layout does not know the index path, and the scroll is skipped.
    if (frame.isNull())
        return;
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    // Only the scrolling axis moves: the item's leading edge is brought to the start and then
    // clamped. For example, a top of 900 with a maximum y of 600 scrolls to 600.
    QPointF target = m_layout->scrollsHorizontally() ? QPointF(frame.left(), contentOffset().y())
                                                     : QPointF(contentOffset().x(), frame.top());
    target =
        QPointF(std::clamp(target.x(), min.x(), max.x()), std::clamp(target.y(), min.y(), max.y()));
    setContentOffset(target, animated);
}

} // namespace kit
