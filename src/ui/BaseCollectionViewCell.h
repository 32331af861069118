#pragma once

#include "kit/lists/CollectionView.h"
#include "kit/lists/CollectionViewCell.h"

// The base of the app's grid cards. newCellOf<Card>() is the factory a grid registers under the
// card's indentify before it dequeues cards.
class BaseCollectionViewCell : public kit::CollectionViewCell {
    Q_OBJECT
public:
    explicit BaseCollectionViewCell(const QString& reuseIdentifier = indentify(),
                                    QWidget* parent = nullptr);
    ~BaseCollectionViewCell() override;

    static QString indentify() { return indentifyOf<BaseCollectionViewCell>(); }
    static kit::CollectionView::CellFactory newCell() {
        return newCellOf<BaseCollectionViewCell>();
    }

    template <class Cell> static QString indentifyOf() {
        return QString::fromLatin1(Cell::staticMetaObject.className());
    }
    template <class Cell> static kit::CollectionView::CellFactory newCellOf() {
        return [] {
            auto* cell = new Cell(indentifyOf<Cell>());
            cell->awakeFromNib();
            return static_cast<kit::CollectionViewCell*>(cell);
        };
    }

    virtual void awakeFromNib() {}
};
