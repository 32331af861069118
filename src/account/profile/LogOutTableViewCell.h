#pragma once

#include "ui/BaseTableViewCell.h"

class QLabel;
class RoundedBox;

// The profile menu's last row: a rounded box with the logout icon and text.
class LogOutTableViewCell : public BaseTableViewCell {
    Q_OBJECT
public:
    explicit LogOutTableViewCell(const QString& reuseIdentifier = indentify(),
                                 QWidget* parent = nullptr);
    ~LogOutTableViewCell() override;

    static QString indentify() { return indentifyOf<LogOutTableViewCell>(); }
    static LogOutTableViewCell* newCell() { return newCellOf<LogOutTableViewCell>(); }

    void awakeFromNib() override;

    RoundedBox* itemView = nullptr;
    QLabel* iconView = nullptr;
    QLabel* titleLabel = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
