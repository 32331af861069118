/*
 * Finds a cell's frame by asking the layout for every element in the whole content rectangle and
 * scanning it; a null rect means not found.
 */
#include "kit/lists/CollectionViewLayout.h"

#include "kit/lists/CollectionView.h"

namespace kit {

CollectionViewLayout::~CollectionViewLayout() = default;

QRectF CollectionViewLayout::frameForItemAtIndexPath(const IndexPath& indexPath) const {
    const QSizeF size = collectionViewContentSize();
    for (const auto& attributes : layoutAttributesForElementsInRect(QRectF(QPointF(0, 0), size)))
        if (attributes.kind == CollectionViewLayoutAttributes::Kind::Cell &&
            attributes.indexPath == indexPath)
            return attributes.frame;
    return {};
}

} // namespace kit
