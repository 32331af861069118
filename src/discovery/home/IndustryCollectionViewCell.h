/*
 * Declares the tile cell with its reuse identifier, a factory for the grid, the three child
 * widgets that the constructor creates and resizeEvent sizes, and the shared SortModel the tile
 * shows.
 */
#pragma once

#include "discovery/home/SortModel.h"
#include "ui/BaseCollectionViewCell.h"

#include <memory>

class QLabel;

// One industry tile of the industry panel: its picture over its name.
class IndustryCollectionViewCell : public BaseCollectionViewCell {
    Q_OBJECT
public:
    // The default identifier is indentify(), so tiles built without arguments share one
    // identifier.
    explicit IndustryCollectionViewCell(const QString& reuseIdentifier = indentify(),
                                        QWidget* parent = nullptr);
    ~IndustryCollectionViewCell() override;

    static QString indentify() { return indentifyOf<IndustryCollectionViewCell>(); }
    static kit::CollectionView::CellFactory newCell() {
        return newCellOf<IndustryCollectionViewCell>();
    }

    void awakeFromNib() override;

    std::shared_ptr<SortModel> dataModel() const { return m_dataModel; }
    void setDataModel(std::shared_ptr<SortModel> model);

    QWidget* item_view = nullptr;
    QLabel* name_label = nullptr;
    QLabel* industry_image = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<SortModel> m_dataModel;
};
