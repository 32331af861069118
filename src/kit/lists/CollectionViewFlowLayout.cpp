/*
 * prepareLayout walks the sections in order and advances v along the scrolling axis past each
 * header, line of items and footer. It stores every element with the band of its line in m_placed,
 * so the bands never decrease, and the rectangle query binary-searches on that order. m_itemPlaced
 * maps each item, counted across all sections, to its m_placed entry, and m_sectionFirstItem holds
 * each section's first such index plus a final end entry. Queries read only these stored results,
 * so prepareLayout must run again after the counts or the viewport change.
 */
#include "kit/lists/CollectionViewFlowLayout.h"

#include "kit/lists/CollectionView.h"

#include <algorithm>
#include <optional>

namespace kit {

void CollectionViewFlowLayout::prepareLayout() {
    m_placed.clear();
    m_sectionFirstItem.clear();
    m_itemPlaced.clear();
    CollectionView* view = collectionView();
    // Without a view nothing is placed and the content size is empty.
    if (!view) {
        m_contentSize = {};
        return;
    }
    const bool vertical = scrollDirection == ScrollDirection::Vertical;
    const QSizeF bounds = view->viewportSize();
    // Worked out along a line (u) and across lines (v), then turned into x and y.
    const qreal lineLength = vertical ? bounds.width() : bounds.height();
    auto toRect = [vertical](qreal u, qreal v, qreal uSize, qreal vSize) {
        return vertical ? QRectF(u, v, uSize, vSize) : QRectF(v, u, vSize, uSize);
    };
    // u runs between the insets along a line, and v gains the insets before and after each
    // section.
    const qreal uStart = vertical ? sectionInset.left() : sectionInset.top();
    const qreal uEnd = lineLength - (vertical ? sectionInset.right() : sectionInset.bottom());
    const qreal vBefore = vertical ? sectionInset.top() : sectionInset.left();
    const qreal vAfter = vertical ? sectionInset.bottom() : sectionInset.right();
    // A zero extent means the section gets no header element at all.
    const qreal headerExtent =
        vertical ? headerReferenceSize.height() : headerReferenceSize.width();
    const qreal footerExtent =
        vertical ? footerReferenceSize.height() : footerReferenceSize.width();

    qreal v = 0;
    const int sections = view->numberOfSections();
    for (int s = 0; s < sections; ++s) {
        // The section's first item index is recorded before any of its items are added.
        m_sectionFirstItem.push_back(int(m_itemPlaced.size()));
        if (headerExtent > 0) {
            // Header frames span the full line length and ignore the insets. They are keyed {s,
            // 0}.
            Placed header{{CollectionViewLayoutAttributes::Kind::Header,
                           {s, 0},
                           toRect(0, v, lineLength, headerExtent)},
                          v,
                          v + headerExtent};
            m_placed.push_back(header);
            v += headerExtent;
        }
        v += vBefore;
        const int items = view->numberOfItemsInSection(s);
        int item = 0;
        bool firstLine = true;
        std::optional<qreal> lineSpacing; // between the items of the line before
        while (item < items) {
            // Gather one line.
            std::vector<QSizeF> sizes;
            qreal used = 0;
            // The first item is always taken, even one longer than the line, so a line is never
            // empty and the loop always moves on. For example, with uStart 10, uEnd 310, items 140
            // long and spacing 10: 140, then 290 (300 ≤ 310), then 440 breaks, giving two per
            // line.
            while (item + int(sizes.size()) < items) {
                QSizeF size = view->sizeForItemAtIndexPath(this, {s, item + int(sizes.size())});
                if (!size.isValid())
                    size = itemSize;
                const qreal along = vertical ? size.width() : size.height();
                const qreal needed = sizes.empty() ? along : used + minimumInteritemSpacing + along;
                if (!sizes.empty() && uStart + needed > uEnd)
                    break;
                used = needed;
                sizes.push_back(size);
            }
            const int count = int(sizes.size());
            const bool lastLine = item + count >= items;
            qreal total = 0;
            for (const QSizeF& size : sizes)
                total += vertical ? size.width() : size.height();
            // The section's last line is full too when another item like its last would not fit:
            // an even number of cards in two columns ends on a line as wide as the others.
            const qreal lastAlong =
                count > 0 ? (vertical ? sizes.back().width() : sizes.back().height()) : 0;
            // In the example above, a last line holding one item gives 10+140+10+140 = 300 ≤ 310,
            // so it is not full. Holding two items gives 450 > 310, so it is.
            const bool full =
                !lastLine || uStart + used + minimumInteritemSpacing + lastAlong > uEnd;
            qreal spacing = minimumInteritemSpacing;
            // Spreading makes the line touch both insets: (310−10−280)/1 = 20. A single item stays
            // at uStart.
            if (count > 1 && full)
                spacing = (uEnd - uStart - total) / (count - 1);
            else if (count > 1 && lineSpacing && *lineSpacing > spacing &&
                     uStart + total + *lineSpacing * (count - 1) <= uEnd)
                spacing = *lineSpacing; // a shorter last line keeps to the columns above it
            // A one-item line leaves the remembered spacing as it was.
            if (count > 1)
                lineSpacing = spacing;
            qreal lineExtent = 0;
            for (const QSizeF& size : sizes)
                lineExtent = std::max(lineExtent, vertical ? size.height() : size.width());
            // Line spacing goes only between lines, never before a section's first line.
            if (!firstLine)
                v += minimumLineSpacing;
            firstLine = false;
            qreal u = uStart;
            for (int i = 0; i < count; ++i) {
                const QSizeF size = sizes[i];
                const qreal along = vertical ? size.width() : size.height();
                const qreal across = vertical ? size.height() : size.width();
                // Each item is centred across the line, but its band is the whole line, so a query
                // that meets the line returns it.
                Placed placed{{CollectionViewLayoutAttributes::Kind::Cell,
                               {s, item + i},
                               toRect(u, v + (lineExtent - across) / 2, along, across)},
                              v,
                              v + lineExtent};
                // The index is taken before the push, so it points at the entry added next.
                m_itemPlaced.push_back(int(m_placed.size()));
                m_placed.push_back(placed);
                u += along + spacing;
            }
            v += lineExtent;
            item += count;
        }
        v += vAfter;
        if (footerExtent > 0) {
            Placed footer{{CollectionViewLayoutAttributes::Kind::Footer,
                           {s, 0},
                           toRect(0, v, lineLength, footerExtent)},
                          v,
                          v + footerExtent};
            m_placed.push_back(footer);
            v += footerExtent;
        }
    }
    // End entry, so section s covers item indexes from m_sectionFirstItem[s] up to
    // m_sectionFirstItem[s+1].
    m_sectionFirstItem.push_back(int(m_itemPlaced.size()));
    // The extent across the scrolling axis equals the viewport.
    m_contentSize = vertical ? QSizeF(bounds.width(), v) : QSizeF(v, bounds.height());
}

QList<CollectionViewLayoutAttributes>
CollectionViewFlowLayout::layoutAttributesForElementsInRect(const QRectF& rect) const {
    const bool vertical = scrollDirection == ScrollDirection::Vertical;
    const qreal start = vertical ? rect.top() : rect.left();
    const qreal end = vertical ? rect.bottom() : rect.right();
    // Finds the first element whose band ends after start; this relies on the bands never
    // decreasing. An element ending exactly at start is left out, and the loop stops at the first
    // band that starts at or after end.
    auto first = std::upper_bound(m_placed.begin(), m_placed.end(), start,
                                  [](qreal value, const Placed& p) { return value < p.bandEnd; });
    QList<CollectionViewLayoutAttributes> found;
    for (auto it = first; it != m_placed.end() && it->bandStart < end; ++it)
        if (it->attributes.frame.intersects(rect) || it->attributes.frame.isEmpty())
            found << it->attributes;
    return found;
}

QRectF CollectionViewFlowLayout::frameForItemAtIndexPath(const IndexPath& indexPath) const {
    // With no prepared layout, sections is −1 and every index path is rejected.
    const int sections = int(m_sectionFirstItem.size()) - 1;
    if (indexPath.section < 0 || indexPath.section >= sections)
        return {};
    const int index = m_sectionFirstItem[indexPath.section] + indexPath.item();
    // A negative item, or one past the section's count, gives a null rect.
    if (indexPath.item() < 0 || index >= m_sectionFirstItem[indexPath.section + 1])
        return {};
    return m_placed[m_itemPlaced[index]].attributes.frame;
}

} // namespace kit
