#pragma once

#include "kit/lists/TableViewCell.h"
#include "ui/MyWalletViewModel.h"

#include <memory>

namespace kit {
class TableView;
}
class CountBadgeLabel;
class QLabel;

// A menu row: icon, title and a count badge that hides at "0". Shared by the wallet, order and
// comment pages of the Mine tab and by the profile menu.
class MyWalletTableViewCell : public kit::TableViewCell {
    Q_OBJECT
public:
    explicit MyWalletTableViewCell(const QString& reuseIdentifier = indentify(),
                                   QWidget* parent = nullptr);
    ~MyWalletTableViewCell() override;

    static QString indentify() { return QStringLiteral("MyWalletTableViewCell"); }
    static MyWalletTableViewCell* newCell();
    static constexpr int kRowHeight = 66;
    static constexpr qreal kCornerRadius = 8;

    // What every host does for a row: a free cell of the table (or a new one), its corners
    // rounded, filled with the model. The table owns the cell.
    static MyWalletTableViewCell* cellForRow(kit::TableView* tableView,
                                             std::shared_ptr<MyWalletViewModel> model);

    void awakeFromNib();

    std::shared_ptr<MyWalletViewModel> dataModel() const { return m_dataModel; }
    void setDataModel(std::shared_ptr<MyWalletViewModel> model);

    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

    QLabel* mark_image = nullptr;
    QLabel* detail_titel = nullptr;
    CountBadgeLabel* count_label = nullptr;
    QWidget* item_view = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutBadge();

    std::shared_ptr<MyWalletViewModel> m_dataModel;
    qreal m_cornerRadius = 0;
};
