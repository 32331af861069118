#include "kit/lists/TableView.h"
#include "kit/screens/Window.h"
#include "support/Harness.h"
#include "support/Pixels.h"
#include "ui/Colors.h"
#include "ui/CountBadgeLabel.h"
#include "ui/MyWalletTableViewCell.h"
#include "ui/MyWalletViewModel.h"

#include <QImage>
#include <QLabel>

namespace {

std::shared_ptr<MyWalletViewModel> row(const QString& title, const QString& count) {
    return MyWalletViewModel::dataWithDic(
        {{QStringLiteral("titel"), title},
         {QStringLiteral("image_name"), QStringLiteral("icon_invite")},
         {QStringLiteral("count"), count}});
}

// A table of menu rows, as the hosts make it.
class Rows : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    QList<std::shared_ptr<MyWalletViewModel>> models;
    int numberOfRowsInSection(kit::TableView*, int) override { return int(models.size()); }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView* table,
                                              const kit::IndexPath& path) override {
        return MyWalletTableViewCell::cellForRow(table, models.at(path.row));
    }
    qreal heightForRowAtIndexPath(kit::TableView*, const kit::IndexPath&) override {
        return MyWalletTableViewCell::kRowHeight;
    }
};

// One row in a table on the phone screen, as the hosts show it.
struct RowOnScreen {
    kit::Window window{QSize(375, 667)};
    kit::TableView table{kit::TableView::Style::Plain, &window};
    Rows rows;

    RowOnScreen() {
        table.setGeometry(10, 0, 355, 667);
        table.setBackgroundColor(ui::screenBackgroundColor());
        table.setDataSource(&rows);
        table.setDelegate(&rows);
        window.show();
    }
    MyWalletTableViewCell* show(const QString& title, const QString& count) {
        rows.models = {row(title, count)};
        table.reloadData();
        return qobject_cast<MyWalletTableViewCell*>(table.cellForRowAtIndexPath({0, 0}));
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
    RowOnScreen screen;
    auto* cell = screen.show(QStringLiteral("账户返现"), QStringLiteral("0"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->height(), 66);
    EXPECT_EQ(cell->detail_titel->text(), "账户返现");
    EXPECT_TRUE(cell->count_label->isHidden());
    EXPECT_EQ(cell->cornerRadius(), 8);

    // The same cell widget serves the next model; its badge must show again.
    auto* again = screen.show(QStringLiteral("账户返现"), QStringLiteral("3"));
    ASSERT_EQ(again, cell);
    EXPECT_FALSE(again->count_label->isHidden());
    EXPECT_EQ(again->count_label->text(), "3");
    EXPECT_EQ(screen.table.cellWidgetCount(), 1);
}

TEST(MenuRowTest, DrawsARoundedWhiteBoxWithAnAccentBadge) {
    RowOnScreen screen;
    auto* cell = screen.show(QStringLiteral("我的邀请"), QStringLiteral("5"));
    ASSERT_NE(cell, nullptr);
    kit::Window& window = screen.window;
    const QImage shot = window.grab().toImage();
    const QPoint origin = cell->mapTo(&window, QPoint(0, 0));
    // Inside the box it is white; at its very corner the list shows through.
    EXPECT_EQ(shot.pixelColor(origin + QPoint(cell->width() / 2, 4)), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(origin + QPoint(0, 0)), ui::screenBackgroundColor());
    const QRect badge(cell->count_label->mapTo(&window, QPoint(0, 0)), cell->count_label->size());
    EXPECT_EQ(shot.pixelColor(badge.left() + 2, badge.center().y()), ui::accentColor());
}

// A huge count, or a long text in its place, keeps to a small pill at the row's end: the title
// stays readable and the text stays inside the pill.
TEST(MenuRowTest, AHugeCountKeepsItsBadgeSmall) {
    RowOnScreen screen;
    for (const QString& count : {QStringLiteral("123456789012345678901234567890"),
                                 QStringLiteral("很多很多很多很多很多很多很多")}) {
        SCOPED_TRACE(count.toStdString());
        auto* cell = screen.show(QStringLiteral("账户返现"), count);
        ASSERT_NE(cell, nullptr);
        const QImage shot = support::grabShown(cell);
        const QRect pill = support::boundingBoxOf(shot, ui::accentColor(), 24);
        ASSERT_FALSE(pill.isEmpty());
        EXPECT_LE(pill.width(), 64);
        EXPECT_GT(pill.left(), cell->width() / 2);
        EXPECT_GE(cell->detail_titel->width(), 100);
        // White text on the pill, none of it cut at the pill's ends.
        const QRect inner = pill.adjusted(pill.height() / 2, 2, -pill.height() / 2, -2);
        EXPECT_GT(support::countColor(shot, inner, Qt::white, 40), 3);
        for (int y = pill.center().y() - 2; y <= pill.center().y() + 2; ++y) {
            for (int x : {pill.left() + 2, pill.right() - 2})
                EXPECT_FALSE(support::sameColor(shot.pixelColor(x, y), Qt::white, 40))
                    << x << ',' << y;
        }
    }
}
