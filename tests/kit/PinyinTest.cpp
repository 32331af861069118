/*
 * Checks kit::Pinyin on parameterised tables: toPinyin must give toneless lower-case pinyin, and
 * initials must give one letter per leading Chinese character. The search table fixes which names
 * of a small mixed list match a query, and in what order. A last test reads the citydict property
 * list and requires a full reading for every city in it. For place names, the expected readings
 * are their everyday sounds.
 */
#include "kit/text/Pinyin.h"
#include "kit/data/PropertyList.h"

#include <QVariantMap>

#include <gtest/gtest.h>

using kit::Pinyin;

namespace {

// One case: the source text, its expected pinyin, and its expected initials, all as UTF-8.
struct Reading {
    const char* text;
    const char* pinyin;
    const char* initials;
};

class PinyinReading : public ::testing::TestWithParam<Reading> {};

TEST_P(PinyinReading, IsTonelessLowerCaseWithInitials) {
    const Reading& r = GetParam();
    // Latin letters pass into the pinyin lower-cased, so "Hello" reads as "hello" but has no
    // initials.
    EXPECT_EQ(Pinyin::toPinyin(QString::fromUtf8(r.text)), QString::fromUtf8(r.pinyin));
    EXPECT_EQ(Pinyin::initials(QString::fromUtf8(r.text)), QString::fromUtf8(r.initials));
}

// 绿色 reads "luse", with the vowel written as plain u, and text starting with a Latin letter has
// empty initials.
INSTANTIATE_TEST_SUITE_P(
    Words, PinyinReading,
    ::testing::Values(Reading{"成都", "chengdu", "cd"}, Reading{"中国", "zhongguo", "zg"},
                      Reading{"绿色", "luse", "ls"}, Reading{"北京市", "beijingshi", "bjs"},
                      Reading{"", "", ""},
                      // Initials stop at the first character without a reading.
                      Reading{"成都A区",
                              "chengdua"
                              "qu",
                              "cd"},
                      Reading{"A成都", "achengdu", ""}, Reading{"Hello", "hello", ""}));

// Places whose first characters ICU reads with their everyday sound.
INSTANTIATE_TEST_SUITE_P(
    Places, PinyinReading,
    ::testing::Values(Reading{"重庆", "chongqing", "cq"}, Reading{"长沙", "changsha", "cs"},
                      Reading{"长春", "changchun", "cc"}, Reading{"长治", "changzhi", "cz"},
                      Reading{"厦门", "xiamen", "xm"}, Reading{"六安", "luan", "la"},
                      Reading{"蚌埠", "bengbu", "bb"}, Reading{"亳州", "bozhou", "bz"},
                      Reading{"乐山", "leshan", "ls"},
                      Reading{"大理白族自治州", "dalibaizuzizhizhou", "dlbzzzz"},
                      Reading{"朝阳", "chaoyang", "cy"}, Reading{"佛山", "foshan", "fs"},
                      Reading{"喀什地区", "kashidiqu", "ksdq"}, Reading{"昌都", "changdu", "cd"},
                      Reading{"甘孜藏族自治州", "ganzizangzuzizhizhou", "gzzzzzz"},
                      Reading{"阿勒泰地区", "aletaidiqu", "altdq"},
                      Reading{"六盘水", "liupanshui", "lps"}, Reading{"宿迁", "suqian", "sq"}));

TEST(PinyinTest, ContainsChinese) {
    EXPECT_TRUE(Pinyin::containsChinese(QStringLiteral("成")));
    EXPECT_TRUE(Pinyin::containsChinese(QStringLiteral("abc都")));
    EXPECT_FALSE(Pinyin::containsChinese(QStringLiteral("chengdu")));
    EXPECT_FALSE(Pinyin::containsChinese(QString()));
}

struct SearchCase {
    const char* text;
    QStringList expected;
};

class PinyinSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(PinyinSearch, MatchesInListOrder) {
    // Names mix Chinese, Latin and the mixed "CD城"; every expected list keeps this order.
    const QStringList names{QStringLiteral("成都"),   QStringLiteral("重庆"),
                            QStringLiteral("承德"),   QStringLiteral("长沙"),
                            QStringLiteral("Berlin"), QStringLiteral("德阳"),
                            QStringLiteral("CD城")};
    EXPECT_EQ(Pinyin::search(names, QString::fromUtf8(GetParam().text)), GetParam().expected);
}

// "gqi" matches 重庆 because it lies inside "chongqing", and "都成" finds nothing because the
// characters must appear in that order.
INSTANTIATE_TEST_SUITE_P(
    Table, PinyinSearch,
    ::testing::Values(
        // Chinese text: containment of the name only.
        SearchCase{"成", {"成都"}}, SearchCase{"德", {"承德", "德阳"}},
        SearchCase{"cd城", {"CD城"}}, SearchCase{"都成", {}},
        // Latin text: pinyin or initials, any case.
        SearchCase{"cd", {"成都", "承德", "CD城"}}, SearchCase{"CD", {"成都", "承德", "CD城"}},
        SearchCase{"chengd", {"成都", "承德"}}, SearchCase{"ChongQing", {"重庆"}},
        SearchCase{"gqi", {"重庆"}}, SearchCase{"xyz", {}}, SearchCase{"sha", {"长沙"}},
        SearchCase{"cs", {"长沙"}},
        // Names without Chinese: plain containment.
        SearchCase{"ERL", {"Berlin"}}, SearchCase{"bl", {}},
        // The empty text is contained in every name.
        SearchCase{"", {"成都", "重庆", "承德", "长沙", "Berlin", "德阳", "CD城"}}));

TEST(PinyinTest, SearchOverNoNamesFindsNothing) {
    // An empty name list gives an empty result, whatever the query.
    EXPECT_TRUE(Pinyin::search({}, QStringLiteral("cd")).isEmpty());
}

// Every city of the list must be read as the place is called: a wrong first letter would file
// it under the wrong index letter, and a wrong syllable would hide it from a pinyin search.
TEST(PinyinTest, EveryListedCityHasAFullReading) {
    // citydict maps each key to a list of city names; an empty map fails the test, so a missing
    // list cannot pass unnoticed.
    const QVariantMap cities = kit::PropertyList::named(QStringLiteral("citydict")).toMap();
    ASSERT_FALSE(cities.isEmpty());
    for (auto it = cities.constBegin(); it != cities.constEnd(); ++it) {
        for (const QVariant& value : it.value().toList()) {
            const QString name = value.toString();
            const QString initials = Pinyin::initials(name);
            // Initials stop at the first character without a reading, so equal lengths mean every
            // character was read.
            EXPECT_EQ(initials.size(), name.size()) << name.toStdString();
            // The pinyin must begin with the first initial, so the name files under the same index
            // letter both ways.
            EXPECT_TRUE(Pinyin::toPinyin(name).startsWith(initials.left(1))) << name.toStdString();
        }
    }
}

} // namespace
