/*
 * Turns each row transparent once it is whole, so the list's own background shows through the row
 * and its content view.
 */
#include "ui/BaseTableViewCell.h"

BaseTableViewCell::BaseTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : kit::TableViewCell(reuseIdentifier, parent) {}

BaseTableViewCell::~BaseTableViewCell() = default;

void BaseTableViewCell::awakeFromNib() {
    setBackgroundColor(Qt::transparent);
    contentView()->setAutoFillBackground(false);
}
