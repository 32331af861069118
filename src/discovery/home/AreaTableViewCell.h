#pragma once

#include "kit/lists/TableViewCell.h"

class QLabel;

// One row of the area picker; its label is never filled.
class AreaTableViewCell : public kit::TableViewCell {
    Q_OBJECT
public:
    explicit AreaTableViewCell(QWidget* parent = nullptr);
    ~AreaTableViewCell() override;

    static QString indentify() { return QStringLiteral("AreaTableViewCell"); }
    static AreaTableViewCell* newCell() { return new AreaTableViewCell; }

    QLabel* area_label = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
