/*
 * Computes every item frame in one pass in prepareLayout. The column width comes from the viewport
 * width less the insets and spacings. Items go section by section into the shortest column, and
 * each frame is stored in placing order with a running greatest bottom and the first index of each
 * section. layoutAttributesForElementsInRect bisects those stored bottoms, and
 * frameForItemAtIndexPath indexes the frames directly. Both only read what the last prepareLayout
 * left, so it must run again after the data or the viewport changes.
 */
#include "discovery/photos/WaterfallLayout.h"

#include "kit/lists/CollectionView.h"

#include <algorithm>

void WaterfallLayout::prepareLayout() {
    // Everything is reset first, so a call without a view leaves no frames from an earlier pass.
    m_placed.clear();
    m_reach.clear();
    m_sectionFirst.clear();
    m_columnWidth = 0;
    kit::CollectionView* view = collectionView();
    if (!view) {
        m_contentSize = {};
        return;
    }
    const qreal width = view->viewportSize().width();
    const qreal inner = width - sectionInset.left() - sectionInset.right();
    // With a 375-wide viewport, insets of 5, two columns and spacing 3: inner is 365 and each
    // column (365−3)/2 = 181. Spacing wider than the room clamps to 0.
    m_columnWidth =
        columnCount > 0
            ? std::max<qreal>(0, (inner - (columnCount - 1) * columnSpacing) / columnCount)
            : 0;

    // Sections stack: each starts at the previous one's bottom plus its own insets.
    qreal top = 0;
    for (int s = 0; s < view->numberOfSections(); ++s) {
        m_sectionFirst.push_back(int(m_placed.size()));
        top += sectionInset.top();
        // A negative column count makes no columns, and the next line then places no items in the
        // section.
        std::vector<qreal> columns(size_t(std::max(columnCount, 0)), top);
        const int items = columns.empty() ? 0 : view->numberOfItemsInSection(s);
        for (int item = 0; item < items; ++item) {
            const QSizeF size = view->sizeForItemAtIndexPath(this, {s, item});
            // A size without width cannot be scaled; such an item takes no height.
            const qreal height = size.width() > 0 && size.height() > 0
                                     ? size.height() * m_columnWidth / size.width()
                                     : 0;
            // min_element returns the first of equal minima, so the leftmost column wins a tie.
            auto shortest = std::min_element(columns.begin(), columns.end());
            const auto column = qreal(shortest - columns.begin());
            const QRectF frame(sectionInset.left() + column * (m_columnWidth + columnSpacing),
                               *shortest, m_columnWidth, height);
            *shortest += height + minimumInteritemSpacing;
            m_placed.push_back({{s, item}, frame});
            // Each entry is the greatest bottom seen so far, so the vector never decreases.
            m_reach.push_back(
                std::max(m_reach.empty() ? frame.bottom() : m_reach.back(), frame.bottom()));
        }
        qreal bottom = top;
        for (qreal end : columns)
            bottom = std::max(bottom, end - (items > 0 ? minimumInteritemSpacing : 0));
        top = bottom + sectionInset.bottom();
    }
    // The content is exactly as wide as the viewport.
    m_contentSize = QSizeF(width, top);
}

QList<kit::CollectionViewLayoutAttributes>
WaterfallLayout::layoutAttributesForElementsInRect(const QRectF& rect) const {
    QList<kit::CollectionViewLayoutAttributes> found;
    // upper_bound gives the first item whose running bottom lies below rect.top(); every earlier
    // item ends at or above it.
    const auto from =
        std::upper_bound(m_reach.begin(), m_reach.end(), rect.top()) - m_reach.begin();
    for (auto i = size_t(from); i < m_placed.size(); ++i) {
        const Placed& placed = m_placed[i];
        // Tops never decrease in placing order, so no later item can begin inside the rectangle.
        if (placed.frame.top() >= rect.bottom())
            break;
        if (placed.frame.bottom() > rect.top() && placed.frame.left() < rect.right() &&
            placed.frame.right() > rect.left())
            found.append(
                {kit::CollectionViewLayoutAttributes::Kind::Cell, placed.indexPath, placed.frame});
    }
    return found;
}

QRectF WaterfallLayout::frameForItemAtIndexPath(const kit::IndexPath& indexPath) const {
    if (indexPath.section < 0 || indexPath.section >= int(m_sectionFirst.size()))
        return {};
    // Items of a section are stored consecutively, so the section's first index plus the row gives
    // the position.
    const size_t at = size_t(m_sectionFirst[size_t(indexPath.section)]) + size_t(indexPath.row);
    // The index-path check rejects a row past its section's end that would land on an item of the
    // next section; every miss returns an empty rectangle.
    if (indexPath.row < 0 || at >= m_placed.size() || m_placed[at].indexPath != indexPath)
        return {};
    return m_placed[at].frame;
}
