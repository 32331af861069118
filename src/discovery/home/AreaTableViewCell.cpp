#include "discovery/home/AreaTableViewCell.h"

#include "kit/text/Label.h"

#include <QLabel>

AreaTableViewCell::AreaTableViewCell(QWidget* parent)
    : kit::TableViewCell(indentify(), parent) {
    area_label = new kit::Label(contentView());
    area_label->setObjectName(QStringLiteral("area_label"));
}

AreaTableViewCell::~AreaTableViewCell() = default;

void AreaTableViewCell::resizeEvent(QResizeEvent* event) {
    kit::TableViewCell::resizeEvent(event);
    area_label->setGeometry(15, 0, std::max(0, contentView()->width() - 30),
                            contentView()->height());
}
