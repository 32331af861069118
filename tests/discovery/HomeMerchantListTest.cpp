/*
 * Tests the home merchant list's state without any network. switchFor turns a trigger and an
 * optional value into a Switch describing what changes, apply installs it, and the parameter, path
 * and row helpers read the installed state. The order is always build a Switch, apply it, then ask
 * for parameters. Two helpers of HomePageCities are also covered: cleaning a located city name and
 * updating the recent city list.
 */
#include "discovery/home/HomeMerchantList.h"
#include "discovery/home/HomePageCities.h"
#include "session/QVBUserInfo.h"

#include <gtest/gtest.h>

namespace {

using List = HomeMerchantList;

// One expected Switch. An empty optional means the switch leaves that setting alone; an optional
// holding an empty QString means it sets the setting to empty. So none and {} in the table are not
// interchangeable.
struct SwitchRow {
    List::Trigger trigger;
    QString value;
    std::optional<QString> keyWord;
    std::optional<QString> industry;
    std::optional<QString> city;
    std::optional<QString> title;
    bool removesPanel;
    std::optional<List::Source> source;
    List::Then then;
};

// Each row gives, for one trigger and value, whether keyword, industry and city are set, cleared
// or left alone, the title, removesPanel, the source and the next loading step. The quick
// industries and All load at once. An Industry choice or a keyword begins a pull-down. A City
// choice loads the banners before the pull-down. Located sets only the city, keeping source and
// title, and begins a pull-down.
TEST(HomeMerchantListTest, TheSwitchTable) {
    const QString none;
    const std::vector<SwitchRow> rows = {
        {List::Trigger::All,
         none,
         none,
         none,
         {},
         QStringLiteral("所有行业"),
         true,
         List::Source::Search,
         List::Then::LoadAtOnce},
        {List::Trigger::Hotel,
         none,
         none,
         QStringLiteral("酒店住宿"),
         {},
         QStringLiteral("酒店住宿"),
         true,
         List::Source::Search,
         List::Then::LoadAtOnce},
        {List::Trigger::Food,
         none,
         none,
         QStringLiteral("美食餐饮"),
         {},
         QStringLiteral("美食餐饮"),
         true,
         List::Source::Search,
         List::Then::LoadAtOnce},
        {List::Trigger::Digital,
         none,
         none,
         QStringLiteral("通讯数码"),
         {},
         QStringLiteral("通讯数码"),
         true,
         List::Source::Search,
         List::Then::LoadAtOnce},
        {List::Trigger::Industry,
         QStringLiteral("休闲娱乐"),
         none,
         QStringLiteral("休闲娱乐"),
         {},
         QStringLiteral("休闲娱乐"),
         true,
         List::Source::Search,
         List::Then::BeginPullDown},
        {List::Trigger::Industry,
         none,
         none,
         none,
         {},
         QStringLiteral("所有行业"),
         true,
         List::Source::Search,
         List::Then::BeginPullDown},
        {List::Trigger::Keyword,
         QStringLiteral("火锅"),
         QStringLiteral("火锅"),
         none,
         {},
         QStringLiteral("所有行业"),
         false,
         List::Source::Search,
         List::Then::BeginPullDown},
        {List::Trigger::City,
         QStringLiteral("重庆市"),
         none,
         {},
         QStringLiteral("重庆市"),
         {},
         false,
         List::Source::Search,
         List::Then::BannerThenPullDown},
        {List::Trigger::Located,
         QStringLiteral("昆明"),
         {},
         {},
         QStringLiteral("昆明"),
         {},
         false,
         {},
         List::Then::BeginPullDown},
    };
    for (const SwitchRow& row : rows) {
        // The trigger's enum value is printed so a failing row can be found.
        SCOPED_TRACE(int(row.trigger));
        const List::Switch change = List::switchFor(row.trigger, row.value);
        EXPECT_EQ(change.keyWord, row.keyWord);
        EXPECT_EQ(change.currentIndustry, row.industry);
        EXPECT_EQ(change.currentCity, row.city);
        EXPECT_EQ(change.title, row.title);
        EXPECT_EQ(change.removesPanel, row.removesPanel);
        EXPECT_EQ(change.source, row.source);
        EXPECT_EQ(change.then, row.then);
    }
}

// A new list starts with 成都市. The Default source sends city, page number, page size 20 and the
// coordinate as text, the first coordinate value as latitude. Search sends trade and mchCity
// instead of city, plus an empty keyword, and sends "0" for a default coordinate.
TEST(HomeMerchantListTest, ParametersOfTheThreeRequests) {
    List list;
    EXPECT_EQ(list.currentCity(), QStringLiteral("成都市"));
    EXPECT_EQ(list.bannerParameters(), (QVariantMap{{"city", QStringLiteral("成都市")}}));

    const LocationCoordinate where{30.65742, 104.06584};
    const QVariantMap highQuality = list.pageParameters(List::Source::Default, 3, where);
    EXPECT_EQ(highQuality, (QVariantMap{{"city", QStringLiteral("成都市")},
                                        {"pageNo", "3"},
                                        {"pageSize", "20"},
                                        {"longitude", "104.06584"},
                                        {"latitude", "30.65742"}}));

    list.apply(List::switchFor(List::Trigger::Hotel));
    const QVariantMap search = list.pageParameters(List::Source::Search, 1, {});
    EXPECT_EQ(search, (QVariantMap{{"pageNo", "1"},
                                   {"pageSize", "20"},
                                   {"trade", QStringLiteral("酒店住宿")},
                                   {"mchCity", QStringLiteral("成都市")},
                                   {"keyword", ""},
                                   {"longitude", "0"},
                                   {"latitude", "0"}}));
    EXPECT_EQ(List::path(List::Source::Default), "mch/highQuality");
    EXPECT_EQ(List::path(List::Source::Search), "mch/search");
}

// A keyword is kept exactly as typed, even all spaces, and clears the industry. The later Industry
// switch is what empties the keyword, and the City switch after it leaves the industry alone.
TEST(HomeMerchantListTest, KeywordClearsTheIndustryAndACityKeepsIt) {
    List list;
    list.apply(List::switchFor(List::Trigger::Food));
    list.apply(List::switchFor(List::Trigger::Keyword, QStringLiteral("  ")));
    EXPECT_EQ(list.keyWord(), QStringLiteral("  "));
    EXPECT_EQ(list.currentIndustry(), QString());
    list.apply(List::switchFor(List::Trigger::Industry, QStringLiteral("美食餐饮")));
    list.apply(List::switchFor(List::Trigger::City, QStringLiteral("重庆市")));
    EXPECT_EQ(list.currentIndustry(), QStringLiteral("美食餐饮"));
    EXPECT_EQ(list.keyWord(), QString());
    EXPECT_EQ(list.currentCity(), QStringLiteral("重庆市"));
}

// cityGeneration changes with each City switch, so a banner answer tagged with an earlier
// generation is no longer current. An industry switch leaves the generation unchanged.
TEST(HomeMerchantListTest, BannersOfAnEarlierCityAreStale) {
    List list;
    const quint64 banner = list.cityGeneration();
    list.apply(List::switchFor(List::Trigger::City, QStringLiteral("重庆市")));
    EXPECT_FALSE(list.isCurrentBanner(banner));
    EXPECT_TRUE(list.isCurrentBanner(list.cityGeneration()));
    // An industry switch keeps the city's banners.
    const quint64 chongqing = list.cityGeneration();
    list.apply(List::switchFor(List::Trigger::Hotel));
    EXPECT_TRUE(list.isCurrentBanner(chongqing));
}

// The high-quality row is used only for a list of more than one merchant, a highQuality of "1" and
// a list that is not a search result. Banner height is 0 with no banners and otherwise width ×
// 0.525 + 60, so 320 gives 168 + 60 = 228.
TEST(HomeMerchantListTest, RowKindAndBannerHeight) {
    EXPECT_TRUE(List::usesHighQualityRow(2, "1", false));
    EXPECT_FALSE(List::usesHighQualityRow(1, "1", false));
    EXPECT_FALSE(List::usesHighQualityRow(5, "1", true));
    EXPECT_FALSE(List::usesHighQualityRow(5, "0", false));
    EXPECT_FALSE(List::usesHighQualityRow(5, "", false));
    EXPECT_DOUBLE_EQ(List::bannerRowHeight(0, 375), 0);
    EXPECT_DOUBLE_EQ(List::bannerRowHeight(3, 375), 375 * 0.525 + 60);
    EXPECT_DOUBLE_EQ(List::bannerRowHeight(1, 320), 228);
}

// Every 市 is removed, not only a trailing one, so 市中市 gives 中.
TEST(HomePageCitiesTest, LocatedNamesLoseEveryShi) {
    EXPECT_EQ(HomePageCities::locatedCityName(QStringLiteral("重庆市")), QStringLiteral("重庆"));
    EXPECT_EQ(HomePageCities::locatedCityName(QStringLiteral("市中市")), QStringLiteral("中"));
    EXPECT_EQ(HomePageCities::locatedCityName(QStringLiteral("成都")), QStringLiteral("成都"));
}

// A chosen city already stored swaps places with the first entry: 昆明 in third place trades with
// 成都. A new city goes in front and the last entry drops, so a list of three stays at three.
// Choosing the first city again leaves the list as it is. No list, or an empty one, gives only the
// chosen city.
TEST(HomePageCitiesTest, RecentCities) {
    const QStringList three{QStringLiteral("成都"), QStringLiteral("重庆"), QStringLiteral("昆明")};
    struct Case {
        std::optional<QStringList> stored;
        QString chosen;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, QStringLiteral("德阳"), {QStringLiteral("德阳")}},
        {three,
         QStringLiteral("昆明"),
         {QStringLiteral("昆明"), QStringLiteral("重庆"), QStringLiteral("成都")}},
        {three,
         QStringLiteral("德阳"),
         {QStringLiteral("德阳"), QStringLiteral("成都"), QStringLiteral("重庆")}},
        {three, QStringLiteral("成都"), three},
        {QStringList{QStringLiteral("成都")},
         QStringLiteral("重庆"),
         {QStringLiteral("重庆"), QStringLiteral("成都")}},
        {QStringList{}, QStringLiteral("重庆"), {QStringLiteral("重庆")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HomePageCities::commonlyUsedCityAfterChoosing(c.stored, c.chosen), c.expected)
            << c.chosen.toStdString();
}

} // namespace
