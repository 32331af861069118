/*
 * Tests the records grid's card, MyWallectCollectionViewCell. The grid factory must give a gapless
 * grid on the screen background. Each record kind must fill the card's three labels, with amounts
 * exact to the cent. Withdrawal states each have their own text and colour, and nothing is left
 * over from the record shown before. Pixel and contrast checks run on real screen sizes. `Card`
 * lays one cell out inside a phone-sized window, the way the grid sizes it.
 */
#include "kit/lists/CollectionViewFlowLayout.h"
#include "kit/screens/Window.h"
#include "support/Contrast.h"
#include "support/Harness.h"
#include "support/PhoneScreens.h"
#include "support/Pixels.h"
#include "ui/Colors.h"
#include "wallet/records/MyWallectCollectionViewCell.h"

#include <QImage>
#include <QJsonDocument>
#include <QLabel>

namespace {

// Text that fails to parse yields an empty object.
QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

struct Card {
    kit::Window window;
    MyWallectCollectionViewCell* cell = nullptr;
    // A card as the records grid lays it out on the screen: two to a row.
    explicit Card(QSize screen = QSize(375, 667))
        : window(screen) {
        // `newCell()` returns a factory, and the second call makes the cell.
        cell = static_cast<MyWallectCollectionViewCell*>(MyWallectCollectionViewCell::newCell()());
        cell->setParent(&window);
        // Two cards per row with a 2-pixel allowance: on a 375-wide screen the width is (375 - 2)
        // / 2 = 186 and the height is qRound(223.2) = 223.
        const int width = (screen.width() - 2) / 2;
        cell->setGeometry(0, 100, width, qRound(width * 1.2));
        window.show();
    }
    // The cell is deleted while the window, its parent, still exists; Qt takes it off the window's
    // children, so the window's destruction later does not delete it again.
    ~Card() { delete cell; }
    // The order is name, status, detail, as the cases' expected lists give them.
    QStringList texts() const {
        return {cell->name_label->text(), cell->stauts_label->text(), cell->detail_label->text()};
    }
    QColor statusColor() const {
        // Reads the colour the label's palette gives its text, not a painted pixel.
        return cell->stauts_label->palette().color(cell->stauts_label->foregroundRole());
    }
};

} // namespace

TEST(RecordCardTest, TheCardGridHasNoGapsShowsTheScreenBehindAndAnswersToTheScreen) {
    struct Screen : kit::CollectionViewDataSource, kit::CollectionViewDelegate {
        int numberOfItemsInSection(kit::CollectionView*, int) override { return 1; }
        kit::CollectionViewCell* cellForItemAtIndexPath(kit::CollectionView* view,
                                                        const kit::IndexPath& at) override {
            return view->dequeueReusableCellWithReuseIdentifier(
                MyWallectCollectionViewCell::indentify(), at);
        }
    } screen;
    QWidget parent;
    kit::CollectionView* grid = MyWallectCollectionViewCell::newCardGrid(&parent, &screen, &screen);
    EXPECT_EQ(grid->parent(), &parent);
    EXPECT_EQ(grid->objectName(), "collectionView");
    EXPECT_EQ(grid->dataSource(), &screen);
    EXPECT_EQ(grid->delegate(), &screen);
    EXPECT_EQ(grid->palette().color(QPalette::Window), ui::screenBackgroundColor());
    const auto* layout = dynamic_cast<kit::CollectionViewFlowLayout*>(grid->collectionViewLayout());
    ASSERT_NE(layout, nullptr);
    // Zero line and item spacing is what leaves no gaps between cards.
    EXPECT_EQ(layout->minimumLineSpacing, 0);
    EXPECT_EQ(layout->minimumInteritemSpacing, 0);
    // The dequeue succeeding shows the factory registered the cell class under its identifier.
    EXPECT_NE(qobject_cast<MyWallectCollectionViewCell*>(screen.cellForItemAtIndexPath(grid, {})),
              nullptr);
}

TEST(RecordCardTest, EachKindShowsItsTextsWithExactAmounts) {
    struct Case {
        const char* kind;
        const char* record;
        QStringList texts;
    };
    // Amounts take JSON numbers or strings and show two decimals; "abc" and null become 0.00; a
    // missing time leaves only the newline. Consumption shows a minus sign, the others a plus. A
    // withdrawal without a state shows the pending text instead of its amount.
    const QList<Case> cases = {
        {"consumption",
         R"({"mchName":"老码头火锅","totalAmount":25,"balanceAmount":"5","cashAmount":20,
             "tranTime":"2015-08-01 12:00"})",
         {"老码头火锅", "-25.00", "2015-08-01 12:00\n订单金额25.00元(账户扣除5.00元+20.00元现金)"}},
        {"cashback",
         R"({"id":7,"amount":3,"tranTime":"2015-08-02"})",
         {"平台返现", "+3.00", "2015-08-02\n返现3.00元"}},
        {"cashback", R"({"amount":12.5})", {"平台返现", "+12.50", "\n返现12.50元"}},
        // Exact to the cent, where single precision would have shown 1000000.00.
        {"cashback", R"({"amount":1000000.01})", {"平台返现", "+1000000.01", "\n返现1000000.01元"}},
        {"cashback", R"({"amount":"abc"})", {"平台返现", "+0.00", "\n返现0.00元"}},
        {"cashback", R"({"amount":null})", {"平台返现", "+0.00", "\n返现0.00元"}},
        {"withdrawal",
         R"({"withdrawAmout":"200","successTime":"2015-08-03","state":3})",
         {"账户提现", "+200.00", "2015-08-03\n提现200.00元"}},
        {"withdrawal", R"({"withdrawAmout":100})", {"账户提现", "待审核", "\n提现100.00元"}},
        {"invitation",
         R"({"mchName":"川味坊","tranTime":"2015-08","totalAmount":"1000","tranAmount":"12.5"})",
         {"川味坊", "+12.50", "2015-08商家营业额\n1000.00元 收益12.50元"}},
    };
    for (const Case& c : cases) {
        // A fresh card per case, so no case sees another's texts.
        Card card;
        const QJsonObject record = json(c.record);
        const QString kind = QLatin1String(c.kind);
        // The kind picks which model parser and setter fill the card.
        if (kind == "consumption")
            card.cell->setXiaofeiDataModel(XiaofeiModel::modelWithDic(record));
        else if (kind == "cashback")
            card.cell->setRuzAzirDataModel(RuzAzirModel::modelWithDic(record));
        else if (kind == "withdrawal")
            card.cell->setTixianDataModel(TixianModel::modelWithDic(record));
        else
            card.cell->setInviteDataModel(InnitationModel::modelWithDic(record));
        EXPECT_EQ(card.texts(), c.texts) << c.kind << " " << c.record;
    }
}

TEST(RecordCardTest, WithdrawalStatesAndAnUnknownStateNeverKeepsTheLastOne) {
    struct Case {
        const char* state;
        const char* text;
        QColor color;
    };
    // States "0" to "2" show their texts in accent colour and "3" shows the amount. "4" and "4x"
    // show the failure in warning colour, "x" reads like "0", and "9" and "-1" show the unknown
    // text in the secondary colour.
    const QList<Case> cases = {
        {"0", "待审核", ui::accentColor()},           {"1", "审核通过", ui::accentColor()},
        {"2", "提现中", ui::accentColor()},           {"3", "+50.00", ui::accentColor()},
        {"4", "提现失败", ui::warningColor()},        {"4x", "提现失败", ui::warningColor()},
        {"x", "待审核", ui::accentColor()},           {"9", "状态未知", ui::secondaryTextColor()},
        {"-1", "状态未知", ui::secondaryTextColor()},
    };
    Card card;
    for (const Case& c : cases) {
        // The card showed a failed withdrawal just before: nothing of it may stay.
        card.cell->setTixianDataModel(TixianModel::modelWithDic(json(R"({"state":4})")));
        auto record = TixianModel::modelWithDic(json(R"({"withdrawAmout":"50"})"));
        // The state is set on the parsed model, which lets the odd values through unchanged.
        record->state = QLatin1String(c.state);
        card.cell->setTixianDataModel(record);
        EXPECT_EQ(card.cell->stauts_label->text(), c.text) << c.state;
        EXPECT_EQ(card.statusColor(), c.color) << c.state;
    }
}

TEST(RecordCardTest, CardIsDrawnWithTheRecordColours) {
    Card card;
    card.cell->setRuzAzirDataModel(RuzAzirModel::modelWithDic(json(R"({"amount":"88"})")));
    const QImage shot = card.window.grab().toImage();
    const QRect status(card.cell->stauts_label->mapTo(&card.window, QPoint(0, 0)),
                       card.cell->stauts_label->size());
    bool accent = false;
    // Passes if at least one pixel of the status label is exactly the accent colour.
    for (int x = status.left(); x <= status.right() && !accent; ++x)
        for (int y = status.top(); y <= status.bottom() && !accent; ++y)
            accent = shot.pixelColor(x, y) == ui::accentColor();
    EXPECT_TRUE(accent) << "no accent pixel in the status";
    // Point (2, 2) of the cell shows the card's white background.
    EXPECT_EQ(shot.pixelColor(card.cell->mapTo(&card.window, QPoint(2, 2))), QColor(Qt::white));
}

class RecordCardScreenTest : public ::testing::TestWithParam<QSize> {};

// A failed withdrawal, and one in a state the app does not know, read on the card's white.
TEST_P(RecordCardScreenTest, AFailedOrUnknownWithdrawalStateReadsOnTheCard) {
    Card card(GetParam());
    for (const char* state : {"4", "9"}) {
        SCOPED_TRACE(state);
        auto record = TixianModel::modelWithDic(json(R"({"withdrawAmout":"50"})"));
        record->state = QLatin1String(state);
        card.cell->setTixianDataModel(record);
        // The status text must reach a contrast of at least 3.0 against what is shown behind it,
        // on every phone screen size.
        const double contrast =
            support::textContrast(support::grabShown(card.cell->stauts_label), card.statusColor());
        EXPECT_GE(contrast, 3.0) << card.cell->stauts_label->text().toStdString();
    }
}

// Runs once for each phone screen, each run named after its screen.
INSTANTIATE_TEST_SUITE_P(EverySize, RecordCardScreenTest, support::phoneScreens(),
                         support::ScreenName());
