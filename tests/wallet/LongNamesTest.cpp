#include "kit/screens/Window.h"
#include "support/CellTable.h"
#include "support/Harness.h"
#include "support/Pixels.h"
#include "ui/ElidedLabel.h"
#include "wallet/addresses/ShippingALTableViewCell.h"
#include "wallet/addresses/ShippingAddressModel.h"
#include "wallet/comments/WaitCommentTableViewCell.h"
#include "wallet/comments/YetCommentTableViewCell.h"
#include "wallet/orders/CancelOrderTableViewCell.h"
#include "wallet/orders/WaitPayTableViewCell.h"
#include "wallet/records/MyWallectCollectionViewCell.h"

#include <QFontMetrics>
#include <QLabel>

#include <functional>

namespace {

const QString kLongName = QStringLiteral("锦程客栈（蜀都大道旗舰店·春熙路商圈·太古里对面）");

// A name too long for its row ends in "…" inside the label instead of a glyph cut at its edge.
void expectElided(QLabel* label) {
    auto* elided = qobject_cast<ElidedLabel*>(label);
    ASSERT_TRUE(elided) << label->objectName().toStdString();
    EXPECT_EQ(elided->text(), kLongName);
    const QString shown = elided->shownText();
    EXPECT_TRUE(shown.endsWith(u'…')) << shown.toStdString();
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(shown), label->contentsRect().width());
    // On the pixels: no ink in the label's last column, where a cut glyph would end.
    const QImage shot = support::grabShown(label);
    const QColor ink = label->palette().color(label->foregroundRole());
    const QRect inked = support::boundingBoxOf(shot, ink, 60);
    ASSERT_FALSE(inked.isEmpty());
    EXPECT_LT(inked.right(), shot.width() - 1);
}

// A kind of row showing a record, and the label of its name.
struct NameRow {
    const char* name;
    std::function<kit::TableViewCell*()> make;
    std::function<QLabel*(kit::TableViewCell*)> label;
    qreal height;
};

// A row of the cell that nameLabel is part of, showing the record as a Model.
template <class Model, class Cell>
NameRow nameRow(const char* name, QLabel* Cell::*nameLabel, const QJsonObject& record,
                qreal height) {
    return {name,
            [record] {
                Cell* cell = Cell::newCell();
                cell->setDataModel(Model::modelWithDic(record));
                return static_cast<kit::TableViewCell*>(cell);
            },
            [nameLabel](kit::TableViewCell* c) { return static_cast<Cell*>(c)->*nameLabel; },
            height};
}

TEST(LongNamesTest, NamesInOrderCommentAddressAndRecordRowsEndInAnEllipsis) {
    const QJsonObject record{{"mchName", kLongName},
                             {"name", kLongName},
                             {"totalAmount", "25"},
                             {"tranTime", "2016-08-28 19:00:00"}};
    const NameRow rows[] = {
        nameRow<OrderModel>("unpaid order", &WaitPayTableViewCell::name_label, record,
                            WaitPayTableViewCell::kRowHeight),
        nameRow<OrderModel>("cancelled order", &CancelOrderTableViewCell::nameLabel, record,
                            CancelOrderTableViewCell::kRowHeight),
        nameRow<WaitCommentModel>("waiting comment", &WaitCommentTableViewCell::name_label, record,
                                  WaitCommentTableViewCell::rowHeight(480)),
        nameRow<YetCommentModel>("own comment", &YetCommentTableViewCell::commentPreson_label,
                                 record, YetCommentTableViewCell::cellHeight("", 320)),
        nameRow<ShippingAddressModel>("address", &ShippingALTableViewCell::shippingPerson, record,
                                      ShippingALTableViewCell::kRowHeight),
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        support::CellTable table(QSize(320, 480));
        kit::TableViewCell* cell = row.make();
        table.addRow(cell, row.height);
        expectElided(row.label(cell));
    }

    // A record card of the wallet's grid, as wide as half the narrow screen.
    kit::Window window(QSize(320, 480));
    auto* card = new MyWallectCollectionViewCell(QStringLiteral("card"), window.content());
    card->setGeometry(0, 0, 159, 207);
    card->setXiaofeiDataModel(XiaofeiModel::modelWithDic(record));
    window.show();
    card->setVisible(true);
    expectElided(card->name_label);
}

} // namespace
