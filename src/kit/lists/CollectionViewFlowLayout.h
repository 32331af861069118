#pragma once

#include "kit/lists/CollectionViewLayout.h"

#include <QMarginsF>

#include <vector>

namespace kit {

// Items in lines: left to right, wrapping downwards (vertical), or top to bottom, wrapping
// rightwards (horizontal). Full lines spread their spare room between their items; so does the
// last line of a section when another item like its last would not fit. A shorter last line
// keeps the spacing of the line above, so that its items stand under theirs (the minimum
// spacing when it is the only line). Items of a line are centred across it.
class CollectionViewFlowLayout : public CollectionViewLayout {
public:
    enum class ScrollDirection { Vertical, Horizontal };

    QSizeF itemSize = QSizeF(50, 50);
    qreal minimumLineSpacing = 10;
    qreal minimumInteritemSpacing = 10;
    QMarginsF sectionInset;
    // Only the height counts when scrolling vertically, only the width horizontally.
    QSizeF headerReferenceSize;
    QSizeF footerReferenceSize;
    ScrollDirection scrollDirection = ScrollDirection::Vertical;

    void prepareLayout() override;
    QSizeF collectionViewContentSize() const override { return m_contentSize; }
    QList<CollectionViewLayoutAttributes>
    layoutAttributesForElementsInRect(const QRectF& rect) const override;
    QRectF frameForItemAtIndexPath(const IndexPath& indexPath) const override;
    bool scrollsHorizontally() const override {
        return scrollDirection == ScrollDirection::Horizontal;
    }

private:
    struct Placed {
        CollectionViewLayoutAttributes attributes;
        // The band of the line holding the element, along the scrolling axis.
        qreal bandStart = 0;
        qreal bandEnd = 0;
    };
    std::vector<Placed> m_placed;
    std::vector<int> m_sectionFirstItem;
    std::vector<int> m_itemPlaced;
    QSizeF m_contentSize;
};

} // namespace kit
