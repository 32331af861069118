/*
 * Tests the two home list merchant rows and the ElidedLabel they use for their texts. The merchant
 * helper builds a HomeBannerModel from a dictionary and marks whether it came from a search. That
 * flag and highQuality together choose whether the sort label shows the high-quality badge or the
 * industry. Tests reuse one cell across cases, grab it inside a CellTable to check colours and
 * placement, and compare the label's font fitting and elided text against plain reference
 * computations.
 */
#include "discovery/home/HomeDetailTableViewCell.h"
#include "discovery/home/HomeHighqualityTableViewCell.h"
#include "kit/core/Clock.h"
#include "support/CellTable.h"
#include "support/Pixels.h"
#include "ui/Colors.h"
#include "ui/ElidedLabel.h"

#include <QFontMetricsF>
#include <QJsonObject>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Sets isSearchResult after construction, so a dictionary alone never marks a search result.
std::shared_ptr<HomeBannerModel> merchant(const QJsonObject& dic, bool searched = false) {
    auto model = HomeBannerModel::modelWithDic(dic);
    model->isSearchResult = searched;
    return model;
}

struct RowCase {
    const char* what;
    QJsonObject dic;
    bool searched;
    // The sort text expected, either the industry or the badge text.
    QString sort;       // empty: the industry label is hidden
    bool distanceShown; // the distance text
    bool iconShown;
};

TEST(HomeDetailTableViewCellTest, ReusedRowShowsOnlyTheMerchantNowShown) {
    const QString badge = HomeDetailTableViewCell::highQualityBadgeText();
    // One cell serves every case in order, so each row must clear what the one before it showed. A
    // null distance keeps the distance label, now empty, but hides its icon. highQuality is given
    // as number 1 and as string "1".
    const RowCase cases[] = {
        {"plain", {{"trade", "餐饮"}, {"distance", "1.2km"}}, false, "餐饮", true, true},
        {"no distance",
         {{"trade", "餐饮"}, {"distance", QJsonValue::Null}},
         false,
         "餐饮",
         true,
         false},
        {"no trade", {{"trade", ""}, {"distance", "3km"}}, false, "", true, true},
        {"high quality",
         {{"highQuality", 1}, {"trade", "餐饮"}, {"distance", "1km"}},
         false,
         badge,
         false,
         false},
        {"searched high quality",
         {{"highQuality", "1"}, {"trade", "酒店"}, {"distance", "2km"}},
         true,
         "酒店",
         true,
         true},
        {"plain again", {{"trade", "数码"}, {"distance", "5km"}}, false, "数码", true, true},
    };
    std::unique_ptr<HomeDetailTableViewCell> cell(HomeDetailTableViewCell::newCell());
    cell->resize(375, HomeDetailTableViewCell::kRowHeight);
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.what);
        // prepareForReuse then setDataModel, as a list does when it recycles a row. The name is
        // the case's own label, so a stale name would show.
        cell->prepareForReuse();
        QJsonObject dic = c.dic;
        dic.insert("name", c.what);
        cell->setDataModel(merchant(dic, c.searched));
        EXPECT_EQ(cell->name_label->text(), c.what);
        EXPECT_EQ(cell->sort_label->isHidden(), c.sort.isEmpty());
        if (!c.sort.isEmpty()) {
            EXPECT_EQ(cell->sort_label->text(), c.sort);
        }
        EXPECT_EQ(!cell->kimter_label->isHidden(), c.distanceShown);
        EXPECT_EQ(!cell->kmiterImage->isHidden(), c.iconShown);
        if (c.distanceShown) {
            EXPECT_EQ(cell->kimter_label->text(), dic.value("distance").toString());
        }
    }
}

TEST(HomeDetailTableViewCellTest, FixedLookAndLongIndustryShrinksToFit) {
    kit::ManualClock clock;
    support::CellTable list;
    auto* cell = HomeDetailTableViewCell::newCell();
    cell->setDataModel(merchant({{"name", "老店"}, {"desc", "百年老店"}, {"trade", "餐饮"}}));
    list.addRow(cell, 95);
    const QImage row = support::grabShown(cell);
    EXPECT_TRUE(
        support::sameColor(support::colorAt(row, QPoint(3, 3)), ui::screenBackgroundColor(), 1));
    // (3, 3) lies outside the card, on the background; (250, 86) lies inside it, on white.
    EXPECT_TRUE(support::sameColor(support::colorAt(row, QPoint(250, 86)), Qt::white, 1));
    const QImage badge = support::grabShown(cell->sort_label);
    // The badge's top centre pixel is its accent outline, within a tolerance of 12.
    EXPECT_TRUE(support::sameColor(support::colorAt(badge, QPoint(badge.width() / 2, 0)),
                                   ui::accentColor(), 12));
    EXPECT_GT(support::countColor(support::grabShown(cell->name_label), ui::textColor(), 10), 0);
    EXPECT_GT(
        support::countColor(support::grabShown(cell->detail_label), ui::secondaryTextColor(), 10),
        0);
    // A short industry sets the normal size, a long one must shrink it, and the short one again
    // must bring the normal size back.
    cell->setDataModel(merchant({{"trade", "短"}}));
    const qreal normal = cell->sort_label->font().pointSizeF();
    cell->setDataModel(merchant({{"trade", "非常非常长的行业名称"}}));
    EXPECT_LT(cell->sort_label->font().pointSizeF(), normal);
    cell->setDataModel(merchant({{"trade", "短"}}));
    EXPECT_EQ(cell->sort_label->font().pointSizeF(), normal);
}

// The industry shrinks in half points from 12 to 7 until it fits: the size chosen is the one the
// plain search from the top would choose.
TEST(HomeDetailTableViewCellTest, TheIndustryTakesTheLargestHalfPointSizeThatFits) {
    // The reference starts at 12 pt and drops 0.5 pt while the size is above 7 and the text is
    // wider than width − 4. With an empty text at width 0, 0 > −4 holds, so it falls to 7. At
    // width 4, 0 > 0 fails, so it stays at 12.
    const auto byScanningFromTheTop = [](const QLabel& label) {
        QFont font = label.font();
        font.setPointSizeF(12);
        while (font.pointSizeF() > 7 &&
               QFontMetricsF(font).horizontalAdvance(label.text()) > label.width() - 4)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        return font.pointSizeF();
    };
    QLabel label;
    for (const char* text : {"", "短", "餐饮", "优质商家", "美食餐饮娱乐", "非常非常长的行业名称",
                             "Hotel & Restaurant", "通讯数码 Digital 3C 产品专卖店铺"})
        for (const int width : {0, 4, 20, 41, 60, 87, 200}) {
            label.setText(QString::fromUtf8(text));
            label.resize(width, 18);
            // The same label is reused with its last font, so fitFontToWidth must not start from a
            // shrunken size.
            HomeDetailTableViewCell::fitFontToWidth(&label);
            EXPECT_EQ(label.font().pointSizeF(), byScanningFromTheTop(label))
                << text << " in " << width;
        }
}

TEST(HomeDetailTableViewCellTest, NoMerchantShowsAnEmptyRow) {
    std::unique_ptr<HomeDetailTableViewCell> cell(HomeDetailTableViewCell::newCell());
    cell->setDataModel(merchant({{"name", "店"}, {"trade", "t"}, {"distance", "1km"}}));
    // A null model clears the name and hides both the sort label and the distance icon.
    cell->setDataModel(nullptr);
    EXPECT_EQ(cell->name_label->text(), "");
    EXPECT_TRUE(cell->sort_label->isHidden());
    EXPECT_TRUE(cell->kmiterImage->isHidden());
}

TEST(HomeHighqualityTableViewCellTest, BadgeUnlessSearchedThenIndustry) {
    std::unique_ptr<HomeHighqualityTableViewCell> cell(HomeHighqualityTableViewCell::newCell());
    cell->resize(375, 95);
    // A high-quality merchant not from a search shows the badge. A searched one with an empty
    // industry hides the label. A plain one shows its industry. A null model hides it.
    cell->setDataModel(merchant({{"highQuality", "1"}, {"trade", "餐饮"}, {"name", "A"}}));
    EXPECT_EQ(cell->sort_label->text(), HomeDetailTableViewCell::highQualityBadgeText());
    EXPECT_FALSE(cell->sort_label->isHidden());
    cell->setDataModel(merchant({{"highQuality", "1"}, {"trade", ""}}, true));
    EXPECT_TRUE(cell->sort_label->isHidden());
    cell->setDataModel(merchant({{"highQuality", "0"}, {"trade", "酒店"}}));
    EXPECT_EQ(cell->sort_label->text(), "酒店");
    EXPECT_FALSE(cell->sort_label->isHidden());
    cell->setDataModel(nullptr);
    EXPECT_TRUE(cell->sort_label->isHidden());
}

// Every text part of a row lies inside its card, and a text longer than its room ends in "…"
// rather than being cut at the card's edge.
template <typename Row> void expectTextInsideTheCard(Row* cell, const QList<QLabel*>& labels) {
    // The description is longer than any tested width allows, so it must be elided at each width.
    const QString longDesc =
        QStringLiteral("地道风味，食材新鲜，环境舒适，适合朋友聚会和家庭聚餐的好去处");
    cell->setDataModel(
        merchant({{"name", QStringLiteral("很长很长很长很长很长很长的商家名字（一环路店）")},
                  {"desc", longDesc},
                  {"trade", QStringLiteral("美食餐饮")},
                  {"distance", "3.2km"}}));
    cell->show();
    for (const int width : {375, 320, 414}) {
        SCOPED_TRACE(width);
        cell->resize(width, HomeDetailTableViewCell::kRowHeight);
        const QRect card = cell->itemView->rect();
        // The card must reach past the middle of the row yet end before the row's right edge.
        EXPECT_GT(card.right(), width / 2);
        EXPECT_LT(cell->itemView->geometry().right(), width);
        for (QLabel* label : labels) {
            SCOPED_TRACE(label->objectName().toStdString());
            // Label geometry is compared against the card's own rect, so it is taken in the card's
            // coordinates.
            EXPECT_TRUE(card.contains(label->geometry())) << label->geometry().right();
        }
        auto* detail = qobject_cast<ElidedLabel*>(cell->detail_label.data());
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->text(), longDesc);
        const QString shown = detail->shownText();
        // U+2026 is the ellipsis, and the elided text must fit the label's width.
        EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
        EXPECT_LE(detail->fontMetrics().horizontalAdvance(shown), detail->width());
        auto* name = qobject_cast<ElidedLabel*>(cell->name_label.data());
        ASSERT_TRUE(name);
        EXPECT_LE(name->fontMetrics().horizontalAdvance(name->shownText()), name->width());
    }
    cell->setDataModel(merchant({{"desc", QStringLiteral("短")}}));
    // A text that fits is shown whole, with no ellipsis left over from the long one.
    EXPECT_EQ(qobject_cast<ElidedLabel*>(cell->detail_label.data())->shownText(), "短");
}

// The shown text is kept between paints; a new text, width or font gives a new one.
TEST(ElidedLabelTest, TheShownTextFollowsTextWidthAndFont) {
    ElidedLabel label;
    const QString longText = QStringLiteral("成都市锦江区春熙路步行街一号商场三楼美食广场");
    struct Step {
        const char* what;
        QString text;
        int width;
        int pixelSize;
    };
    // Repeating a step checks the kept text is still right. Each later step changes one of text,
    // width or font, and "long text back" returns to the first setting.
    const Step steps[] = {
        {"long text, narrow", longText, 120, 14},
        {"same again", longText, 120, 14},
        {"wider", longText, 220, 14},
        {"smaller font", longText, 220, 10},
        {"short text", QStringLiteral("短"), 220, 10},
        {"long text back", longText, 120, 14},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        QFont font = label.font();
        font.setPixelSize(step.pixelSize);
        label.setFont(font);
        label.setText(step.text);
        label.resize(step.width, 20);
        // The expected text is exactly QFontMetrics::elidedText with ElideRight at the label's
        // width in the step's font.
        EXPECT_EQ(label.shownText(),
                  QFontMetrics(font).elidedText(step.text, Qt::ElideRight, step.width));
    }
}

// The label keeps its text's layout between paints: what it draws is exactly what a plain label
// draws for the shown text, also after the text, font or alignment changed.
TEST(ElidedLabelTest, DrawsExactlyAsAPlainLabelOfTheShownText) {
    ElidedLabel label;
    QLabel plain;
    const QString longText = QStringLiteral("成都市锦江区春熙路步行街一号商场三楼美食广场");
    struct Step {
        const char* what;
        QString text;
        QSize size;
        int pixelSize;
        Qt::Alignment alignment;
    };
    const Step steps[] = {
        {"long text, elided", longText, {120, 20}, 14, Qt::AlignLeft | Qt::AlignVCenter},
        {"odd height", longText, {160, 17}, 12, Qt::AlignLeft | Qt::AlignVCenter},
        {"short text",
         QStringLiteral("Hello 1.2km"),
         {120, 19},
         13,
         Qt::AlignLeft | Qt::AlignVCenter},
        {"right", QStringLiteral("1.2km"), {80, 18}, 12, Qt::AlignRight | Qt::AlignVCenter},
        {"centre, taller than the label", QStringLiteral("优质商家"), {60, 9}, 12, Qt::AlignCenter},
        {"top", longText, {200, 30}, 15, Qt::AlignLeft | Qt::AlignTop},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Both labels get the same font, alignment and size, so only the text source differs.
        for (QLabel* each : {static_cast<QLabel*>(&label), &plain}) {
            QFont font = each->font();
            font.setPixelSize(step.pixelSize);
            each->setFont(font);
            each->setAlignment(step.alignment);
            each->resize(step.size);
        }
        label.setText(step.text);
        // The plain label is given the elided text, so pixel-equal grabs mean ElidedLabel draws
        // its kept layout exactly as a QLabel would.
        plain.setText(label.shownText());
        EXPECT_EQ(label.grab().toImage(), plain.grab().toImage());
    }
}

TEST(HomeDetailTableViewCellTest, TheDistanceIconIsSeenBesideTheDistance) {
    kit::ManualClock clock;
    support::CellTable list;
    auto* cell = HomeDetailTableViewCell::newCell();
    cell->setDataModel(merchant({{"name", "老店"}, {"trade", "餐饮"}, {"distance", "1.2km"}}));
    list.addRow(cell, 95);
    const QImage icon = support::grabShown(cell->kmiterImage);
    // More than 20 pixels in the secondary text colour, within tolerance 16, show the icon is
    // drawn and visible.
    EXPECT_GT(support::countColor(icon, ui::secondaryTextColor(), 16), 20);
    const QRect text = cell->kimter_label->geometry();
    // The distance text is right-aligned, so its ink starts at the right edge minus the advance of
    // "1.2km". The icon must end at or before that point.
    EXPECT_LE(cell->kmiterImage->geometry().right(),
              text.right() - cell->kimter_label->fontMetrics().horizontalAdvance("1.2km"));
    // Name and description keep their colours inside the list.
    const QImage name = support::grabShown(cell->name_label);
    EXPECT_GT(support::countColor(name, ui::textColor(), 10), 0);
    // No near-black pixels, within tolerance 40, so the list has not reset the name to a default
    // black.
    EXPECT_EQ(support::countColor(name, Qt::black, 40), 0);
}

TEST(HomeDetailTableViewCellTest, TextStaysInsideTheCardAtEveryWidth) {
    std::unique_ptr<HomeDetailTableViewCell> cell(HomeDetailTableViewCell::newCell());
    // The detail row checks both distance widgets along with its three labels.
    expectTextInsideTheCard(cell.get(), {cell->name_label, cell->detail_label, cell->sort_label,
                                         cell->kimter_label, cell->kmiterImage});
}

TEST(HomeHighqualityTableViewCellTest, TextStaysInsideTheCardAtEveryWidth) {
    std::unique_ptr<HomeHighqualityTableViewCell> cell(HomeHighqualityTableViewCell::newCell());
    // The high-quality row is checked only on name, description and sort label.
    expectTextInsideTheCard(cell.get(), {cell->name_label, cell->detail_label, cell->sort_label});
}

} // namespace
