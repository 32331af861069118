#pragma once

#include "kit/lists/IndexPath.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

namespace kit {

class CollectionView;

struct CollectionViewLayoutAttributes {
    enum class Kind { Cell, Header, Footer };
    Kind kind = Kind::Cell;
    IndexPath indexPath;
    QRectF frame;
};

// Where a collection's items go. A layout computes its positions in prepareLayout (called on
// every reload and size change) and answers, for a rectangle of content, what lies in it; the
// collection view makes widgets only for those.
class CollectionViewLayout {
public:
    virtual ~CollectionViewLayout();

    CollectionView* collectionView() const { return m_collectionView; }

    virtual void prepareLayout() {}
    virtual QSizeF collectionViewContentSize() const = 0;
    virtual QList<CollectionViewLayoutAttributes>
    layoutAttributesForElementsInRect(const QRectF& rect) const = 0;
    virtual QRectF frameForItemAtIndexPath(const IndexPath& indexPath) const;
    virtual bool scrollsHorizontally() const { return false; }

private:
    friend class CollectionView;
    CollectionView* m_collectionView = nullptr;
};

} // namespace kit
