#pragma once

#include "kit/lists/CollectionViewLayout.h"

#include <QMarginsF>

#include <vector>

// Columns of equal width; each item goes into the column that is shortest at that moment
// (the leftmost of equals), its height scaled from the size its delegate gives to the column
// width.
class WaterfallLayout : public kit::CollectionViewLayout {
public:
    int columnCount = 2;
    QMarginsF sectionInset;
    qreal columnSpacing = 0;
    qreal minimumInteritemSpacing = 0;

    void prepareLayout() override;
    QSizeF collectionViewContentSize() const override { return m_contentSize; }
    QList<kit::CollectionViewLayoutAttributes>
    layoutAttributesForElementsInRect(const QRectF& rect) const override;
    QRectF frameForItemAtIndexPath(const kit::IndexPath& indexPath) const override;

    qreal columnWidth() const { return m_columnWidth; }

private:
    struct Placed {
        kit::IndexPath indexPath;
        QRectF frame;
    };
    // In placing order, which is also the order of their tops.
    std::vector<Placed> m_placed;
    // The lowest bottom among the items up to each one: never decreases, so the first item that
    // can reach into a rectangle is found by bisection.
    std::vector<qreal> m_reach;
    std::vector<int> m_sectionFirst;
    QSizeF m_contentSize;
    qreal m_columnWidth = 0;
};
