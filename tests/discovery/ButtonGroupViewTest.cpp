/*
 * Checks ButtonGroupView's static frame layout and the CityButtons it builds from items. Buttons
 * sit in columns with 15-pixel margins, are 30 high on 45-pixel rows, and have widths rounded from
 * the group width. Each button carries its index and item and reports taps to the delegate, and
 * setItems replaces the earlier buttons.
 */
#include "discovery/city/ButtonGroupView.h"
#include "support/Harness.h"

#include <QLabel>

namespace {

// Builds one CityItem per name, in order.
QList<std::shared_ptr<CityItem>> itemsNamed(const QStringList& names) {
    QList<std::shared_ptr<CityItem>> items;
    for (const QString& name : names)
        items.append(CityItem::initWithTitleName(name));
    return items;
}

// Records the title of every tapped button's item, in tap order.
class Clicks : public ButtonGroupViewDelegate {
public:
    void ButtonGroupViewDidClickedItem(ButtonGroupView*, CityButton* button) override {
        names << button->cityItem()->titleName;
    }
    QStringList names;
};

} // namespace

// Width = (group width − 4×15) / 3, rounded. For 375 this is 315/3 = 105, with x values 15, 135
// and 255. For 414 it is 354/3 = 118.
TEST(ButtonGroupViewTest, ButtonWidthsFollowTheGroupWidth) {
    struct Case {
        qreal width;
        qreal buttonWidth;
        QList<qreal> xs;
    };
    const Case cases[] = {
        {320, 87, {15, 117, 219}}, // 86.67 rounded, so the right margin is 14
        {375, 105, {15, 135, 255}},
        {414, 118, {15, 148, 281}},
    };
    for (const Case& c : cases) {
        const QList<QRectF> frames = ButtonGroupView::buttonFrames(QSizeF(c.width, 45), 3, 3);
        ASSERT_EQ(frames.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(frames.at(i).width(), c.buttonWidth) << c.width;
            EXPECT_DOUBLE_EQ(frames.at(i).x(), c.xs.at(i)) << c.width;
            EXPECT_DOUBLE_EQ(frames.at(i).height(), 30);
            EXPECT_DOUBLE_EQ(frames.at(i).y(), 0);
        }
    }
}

// The fourth item wraps to column 0 of row 2 at y=45. Zero items give no frames.
TEST(ButtonGroupViewTest, FourthItemStartsTheSecondRow) {
    const QList<QRectF> frames = ButtonGroupView::buttonFrames(QSizeF(375, 90), 3, 4);
    ASSERT_EQ(frames.size(), 4);
    EXPECT_EQ(frames.at(3), QRectF(15, 45, 105, 30));
    EXPECT_TRUE(ButtonGroupView::buttonFrames(QSizeF(375, 0), 3, 0).isEmpty());
}

// The fourth button at width 320 gets the 87-pixel rounded width on the second row. A later
// setItems leaves exactly one CityButton child, so old buttons are removed, not hidden.
TEST(ButtonGroupViewTest, ItemsBecomeTaggedButtonsThatTellTheDelegate) {
    Clicks clicks;
    ButtonGroupView group;
    group.delegate = &clicks;
    group.setGeometry(0, 0, 320, 90);
    group.setItems(itemsNamed({"成都", "重庆", "昆明", "德阳"}));
    group.show();
    ASSERT_EQ(group.buttons().size(), 4);
    CityButton* fourth = group.buttons().at(3);
    EXPECT_EQ(fourth->index(), 3);
    EXPECT_EQ(fourth->geometry(), QRect(15, 45, 87, 30));
    EXPECT_EQ(fourth->titleName()->text(), "德阳");

    support::tap(fourth);
    EXPECT_EQ(clicks.names, QStringList{"德阳"});

    group.setItems(itemsNamed({"资阳"}));
    EXPECT_EQ(group.buttons().size(), 1);
    EXPECT_EQ(group.findChildren<CityButton*>().size(), 1);
}

// A null item keeps the previous text. A number given as a title becomes its decimal text.
TEST(ButtonGroupViewTest, AnAbsentItemLeavesTheButtonAsItWas) {
    CityButton button;
    button.setCityItem(CityItem::initWithTitleName(QStringLiteral("成都")));
    button.setCityItem(nullptr);
    EXPECT_EQ(button.titleName()->text(), "成都");
    EXPECT_EQ(CityItem::initWithTitleName(42)->titleName, "42");
}
