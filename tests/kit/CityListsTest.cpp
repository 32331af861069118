/*
 * Checks the bundled city property lists loaded through PropertyList::named: the citydict index,
 * which files city names under a letter, and the city list, nested as province, city and district.
 * The index tests use Pinyin to confirm that each name's first initial matches its letter and to
 * search the names by initials, full pinyin or characters. In the province list every level is a
 * map keyed by decimal index strings whose entries each hold exactly one name. Walks therefore go
 * by index 0, 1, 2 and so on to keep the file's order.
 */
#include "kit/data/PropertyList.h"
#include "kit/text/Pinyin.h"

#include <QSet>
#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

using kit::Pinyin;
using kit::PropertyList;

namespace {

// Flattens every letter's list into one, in letter order and then in list order.
QStringList allCities(const QVariantMap& index) {
    QStringList names;
    for (const QVariant& list : index)
        for (const QVariant& name : list.toList())
            names << name.toString();
    return names;
}

// Each key is one uppercase letter holding a nonempty list of strings. Each name starts with a
// Chinese character, and its first pinyin initial, uppercased, equals the key. No name appears
// twice.
TEST(CityListsTest, CityIndexFilesEveryNameUnderItsPinyinLetter) {
    const QVariantMap index = PropertyList::named(QStringLiteral("citydict")).toMap();
    ASSERT_FALSE(index.isEmpty());
    QSet<QString> seen;
    for (auto it = index.constBegin(); it != index.constEnd(); ++it) {
        ASSERT_EQ(it.key().size(), 1);
        EXPECT_TRUE(it.key().front().isUpper()) << it.key().toStdString();
        ASSERT_EQ(it.value().typeId(), QMetaType::QVariantList);
        EXPECT_FALSE(it.value().toList().isEmpty());
        for (const QVariant& value : it.value().toList()) {
            ASSERT_EQ(value.typeId(), QMetaType::QString);
            const QString name = value.toString();
            EXPECT_TRUE(Pinyin::containsChinese(name.left(1))) << name.toStdString();
            EXPECT_EQ(Pinyin::initials(name).left(1).toUpper(), it.key()) << name.toStdString();
            EXPECT_FALSE(seen.contains(name)) << name.toStdString();
            seen.insert(name);
        }
    }
}

TEST(CityListsTest, CityIndexNamesMatchTheHomeScreensShortNames) {
    // Short names carry no trailing 市 and number more than 300; characters with more than one
    // reading land under the expected letter, such as 重庆 under C and 厦门 under X.
    const QVariantMap index = PropertyList::named(QStringLiteral("citydict")).toMap();
    const QStringList names = allCities(index);
    // The hot cities, the default city and the municipalities, as the home screen names them.
    for (const char* city : {"成都", "重庆", "昆明", "德阳", "资阳", "北京", "上海", "天津"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(city))) << city;
    for (const QString& name : names)
        EXPECT_FALSE(name.endsWith(QStringLiteral("市"))) << name.toStdString();
    EXPECT_GT(names.size(), 300);
    EXPECT_EQ(index.value("C").toList().contains(QStringLiteral("重庆")), true);
    EXPECT_EQ(index.value("X").toList().contains(QStringLiteral("厦门")), true);
}

TEST(CityListsTest, SearchingTheCityIndex) {
    // Search matches initials ("cd" finds both 成都 and 常德), characters, and full pinyin in either
    // case, the last two giving exactly one city here.
    const QStringList names = allCities(PropertyList::named(QStringLiteral("citydict")).toMap());
    const QStringList cd = Pinyin::search(names, QStringLiteral("cd"));
    EXPECT_TRUE(cd.contains(QStringLiteral("成都")));
    EXPECT_TRUE(cd.contains(QStringLiteral("常德")));
    for (const QString& name : Pinyin::search(names, QStringLiteral("成")))
        EXPECT_TRUE(name.contains(QStringLiteral("成"))) << name.toStdString();
    EXPECT_EQ(Pinyin::search(names, QStringLiteral("chengdu")), QStringList{"成都"});
    EXPECT_EQ(Pinyin::search(names, QStringLiteral("XIAMEN")), QStringList{"厦门"});
}

TEST(CityListsTest, ProvinceCityDistrictListHasItsShape) {
    const QVariant root = PropertyList::named(QStringLiteral("city"));
    ASSERT_EQ(root.typeId(), QMetaType::QVariantMap);
    const QVariantMap provinces = root.toMap();
    ASSERT_GE(provinces.size(), 31);
    QStringList provinceNames;
    int districts = 0;
    // Keys are looked up as QString::number(p) because the map sorts keys as strings, where "10"
    // comes before "2". The bound of size() expects keys 0..n-1 with no gaps; a gap would yield an
    // empty map and fail the size-1 check.
    for (int p = 0; p < provinces.size(); ++p) {
        const QVariantMap province = provinces.value(QString::number(p)).toMap();
        ASSERT_EQ(province.size(), 1) << "province " << p;
        provinceNames << province.firstKey();
        const QVariantMap cities = province.first().toMap();
        ASSERT_FALSE(cities.isEmpty()) << province.firstKey().toStdString();
        for (int c = 0; c < cities.size(); ++c) {
            const QVariantMap city = cities.value(QString::number(c)).toMap();
            ASSERT_EQ(city.size(), 1) << province.firstKey().toStdString() << " city " << c;
            ASSERT_EQ(city.first().typeId(), QMetaType::QVariantList);
            for (const QVariant& district : city.first().toList()) {
                ASSERT_EQ(district.typeId(), QMetaType::QString);
                EXPECT_FALSE(district.toString().isEmpty());
                ++districts;
            }
        }
    }
    EXPECT_GT(districts, 2800);

    // A new address starts at the first entry of each wheel.
    const QVariantMap beijing = provinces.value("0").toMap();
    EXPECT_EQ(beijing.firstKey(), QStringLiteral("北京市"));
    // The first city of the first province, keyed "0", bears the same name as the province.
    const QVariantMap beijingCity = beijing.first().toMap().value("0").toMap();
    EXPECT_EQ(beijingCity.firstKey(), QStringLiteral("北京市"));
    EXPECT_EQ(beijingCity.first().toList().value(0).toString(), QStringLiteral("东城区"));

    // Municipalities are one city holding all their districts, counties included.
    for (const char* name : {"北京市", "天津市", "上海市", "重庆市"}) {
        // The province's index is its position in provinceNames, which was built in index order.
        auto it = std::find(provinceNames.cbegin(), provinceNames.cend(), QString::fromUtf8(name));
        ASSERT_NE(it, provinceNames.cend()) << name;
        const QVariantMap cities =
            provinces.value(QString::number(it - provinceNames.cbegin())).toMap().first().toMap();
        ASSERT_EQ(cities.size(), 1) << name;
        EXPECT_EQ(cities.first().toMap().firstKey(), QString::fromUtf8(name));
    }
    EXPECT_TRUE(provinceNames.contains(QStringLiteral("四川省")));
}

} // namespace
