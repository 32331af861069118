#pragma once

#include "kit/lists/TableViewCell.h"

// The base of the app's table rows. A row class builds its widgets in its constructor (taking the
// reuse identifier), and is made by newCellOf<Row>() so that awakeFromNib runs once it is whole.
class BaseTableViewCell : public kit::TableViewCell {
    Q_OBJECT
public:
    explicit BaseTableViewCell(const QString& reuseIdentifier = indentify(),
                               QWidget* parent = nullptr);
    ~BaseTableViewCell() override;

    // The reuse identifier: the class's own name.
    static QString indentify() { return indentifyOf<BaseTableViewCell>(); }
    static BaseTableViewCell* newCell() { return newCellOf<BaseTableViewCell>(); }

    template <class Cell> static QString indentifyOf() {
        return QString::fromLatin1(Cell::staticMetaObject.className());
    }
    template <class Cell> static Cell* newCellOf() {
        auto* cell = new Cell(indentifyOf<Cell>());
        cell->awakeFromNib();
        return cell;
    }

    // Rows draw on the list's own background.
    virtual void awakeFromNib();
};
