/*
 * Only forwards the reuse identifier and parent to the kit cell.
 */
#include "ui/BaseCollectionViewCell.h"

BaseCollectionViewCell::BaseCollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : kit::CollectionViewCell(reuseIdentifier, parent) {}

BaseCollectionViewCell::~BaseCollectionViewCell() = default;
