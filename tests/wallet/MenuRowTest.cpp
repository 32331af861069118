/*
 * Checks the wallet menu row: its model, its count badge and its drawing. Rows acts as both data
 * source and delegate for a plain table. It serves each model through the cell's cellForRow at a
 * fixed height, as the hosts do. The tests swap models and call reloadData to see how a reused
 * cell widget updates.
 */
#include "kit/TableView.h"
#include "kit/Window.h"
#include "support/Harness.h"
#include "ui/Colors.h"
#include "wallet/menu/CountBadgeLabel.h"
#include "wallet/menu/MyWalletTableViewCell.h"
#include "wallet/menu/MyWalletViewModel.h"

#include <QImage>
#include <QLabel>

namespace {

// Builds a row model from a dictionary with the keys dataWithDic reads. Every row uses the same
// icon.
std::shared_ptr<MyWalletViewModel> row(const QString& title, const QString& count) {
    return MyWalletViewModel::dataWithDic(
        {{QStringLiteral("titel"), title},
         {QStringLiteral("image_name"), QStringLiteral("icon_invite")},
         {QStringLiteral("count"), count}});
}

// A table of menu rows, as the hosts make it.
class Rows : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    // There is one row per model, in order, and the table reads this list again on each
    // reloadData.
    QList<std::shared_ptr<MyWalletViewModel>> models;
    int numberOfRowsInSection(kit::TableView*, int) override { return int(models.size()); }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView* table,
                                              const kit::IndexPath& path) override {
        // cellForRow may return a cell widget the table already holds, and the badge test relies
        // on that.
        return MyWalletTableViewCell::cellForRow(table, models.at(path.row));
    }
    qreal heightForRowAtIndexPath(kit::TableView*, const kit::IndexPath&) override {
        return MyWalletTableViewCell::kRowHeight;
    }
};

} // namespace

TEST(MenuRowTest, ModelTakesTheDictionaryAsItIs) {
    const auto model = row(QStringLiteral("账户返现"), QStringLiteral("12"));
    EXPECT_EQ(model->titel, "账户返现");
    EXPECT_EQ(model->image_name, "icon_invite");
    EXPECT_EQ(model->count, "12");
}

TEST(MenuRowTest, BadgeHidesAtZeroAndComesBackOnAReusedCell) {
    kit::Window window(QSize(375, 667));
    kit::TableView table(kit::TableView::Style::Plain, &window);
    table.setGeometry(10, 0, 355, 667);
    Rows rows;
    rows.models = {row(QStringLiteral("账户返现"), QStringLiteral("0"))};
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    window.show();
    table.reloadData();
    auto* cell = qobject_cast<MyWalletTableViewCell*>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    // The row height comes from kRowHeight and is expected to be 66.
    EXPECT_EQ(cell->height(), 66);
    EXPECT_EQ(cell->detail_titel->text(), "账户返现");
    // A count of "0" hides the badge instead of showing a zero.
    EXPECT_TRUE(cell->count_label->isHidden());
    EXPECT_EQ(cell->cornerRadius(), 8);

    // The same cell widget serves the next model; its badge must show again.
    rows.models = {row(QStringLiteral("账户返现"), QStringLiteral("3"))};
    table.reloadData();
    auto* again = qobject_cast<MyWalletTableViewCell*>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_EQ(again, cell);
    EXPECT_FALSE(again->count_label->isHidden());
    EXPECT_EQ(again->count_label->text(), "3");
    // A single cell widget after the reload proves the badge was updated on the reused widget, not
    // on a new one.
    EXPECT_EQ(table.cellWidgetCount(), 1);
}

TEST(MenuRowTest, DrawsARoundedWhiteBoxWithAnAccentBadge) {
    kit::Window window(QSize(375, 667));
    kit::TableView table(kit::TableView::Style::Plain, &window);
    table.setGeometry(10, 0, 355, 667);
    // Setting the screen colour on the table lets a corner pixel outside the rounding be told
    // apart from the white box.
    table.setBackgroundColor(ui::screenBackgroundColor());
    Rows rows;
    rows.models = {row(QStringLiteral("我的邀请"), QStringLiteral("5"))};
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    window.show();
    table.reloadData();
    auto* cell = qobject_cast<MyWalletTableViewCell*>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    const QImage shot = window.grab().toImage();
    const QPoint origin = cell->mapTo(&window, QPoint(0, 0));
    // Inside the box it is white; at its very corner the list shows through.
    EXPECT_EQ(shot.pixelColor(origin + QPoint(cell->width() / 2, 4)), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(origin + QPoint(0, 0)), ui::screenBackgroundColor());
    const QRect badge(cell->count_label->mapTo(&window, QPoint(0, 0)), cell->count_label->size());
    // The pixel two in from the badge's left edge, at its vertical middle, samples the fill rather
    // than the digit.
    EXPECT_EQ(shot.pixelColor(badge.left() + 2, badge.center().y()), ui::accentColor());
}
