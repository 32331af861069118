/*
 * A table cell created under the identifier from indentify(), holding one label in its content
 * view.
 */
#include "discovery/home/AreaTableViewCell.h"

#include "kit/drawing/View.h"
#include "kit/text/Label.h"

#include <QLabel>

AreaTableViewCell::AreaTableViewCell(QWidget* parent)
    : kit::TableViewCell(indentify(), parent) {
    area_label = kit::named<kit::Label>(QStringLiteral("area_label"), contentView());
}

AreaTableViewCell::~AreaTableViewCell() = default;

void AreaTableViewCell::resizeEvent(QResizeEvent* event) {
    kit::TableViewCell::resizeEvent(event);
    // The label keeps 15 pixels clear on each side at full height; max stops its width going
    // negative when the content is narrower than 30.
    area_label->setGeometry(15, 0, std::max(0, contentView()->width() - 30),
                            contentView()->height());
}
