/*
 * Checks kit::PropertyList, which reads XML property lists into QVariant trees. Dictionaries come
 * back as QVariantMap, arrays as QVariantList, integers as LongLong, reals as double, and string,
 * bool, date and data as the matching types. Any malformed document, and any missing or unreadable
 * file, reads as an invalid QVariant, not as a partial tree. The tests also cover loading from a
 * file path and by name.
 */
#include "kit/data/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

using kit::PropertyList;

namespace {

// Wraps a body in the XML declaration, the plist doctype and the plist element, so each test
// states only the value.
QByteArray plist(const QByteArray& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

TEST(PropertyListTest, ReadsEveryType) {
    const QVariant root = PropertyList::fromXml(plist(R"(<dict>
        <key>name</key><string>成都 &amp; 重庆</string>
        <key>empty</key><string/>
        <key>count</key><integer>-42</integer>
        <key>big</key><integer>9007199254740993</integer>
        <key>ratio</key><real>2.5</real>
        <key>yes</key><true/>
        <key>no</key><false/>
        <key>when</key><date>2015-03-01T08:30:00Z</date>
        <key>blob</key><data>
            aGVs
            bG8=
        </data>
        <key>list</key><array><string>a</string><integer>1</integer><array/><dict/></array>
        <!-- comments are ignored -->
    </dict>)"));
    ASSERT_EQ(root.typeId(), QMetaType::QVariantMap);
    const QVariantMap map = root.toMap();
    // Ten keys: the XML comment adds no entry.
    EXPECT_EQ(map.size(), 10);
    EXPECT_EQ(map["name"].toString(), QStringLiteral("成都 & 重庆"));
    EXPECT_EQ(map["empty"].typeId(), QMetaType::QString);
    EXPECT_TRUE(map["empty"].toString().isEmpty());
    EXPECT_EQ(map["count"].typeId(), QMetaType::LongLong);
    EXPECT_EQ(map["count"].toLongLong(), -42);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so an exact match shows integers
    // are not passed through floating point.
    EXPECT_EQ(map["big"].toLongLong(), 9007199254740993LL);
    EXPECT_EQ(map["ratio"].typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(map["ratio"].toDouble(), 2.5);
    EXPECT_EQ(map["yes"], QVariant(true));
    EXPECT_EQ(map["no"], QVariant(false));
    EXPECT_EQ(map["when"].toDateTime(), QDateTime(QDate(2015, 3, 1), QTime(8, 30), Qt::UTC));
    // Base64 split over lines with surrounding whitespace still decodes, here to "hello".
    EXPECT_EQ(map["blob"].toByteArray(), QByteArray("hello"));
    const QVariantList list = map["list"].toList();
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list[0].toString(), QStringLiteral("a"));
    EXPECT_EQ(list[1].toLongLong(), 1);
    // An empty array and an empty dict keep their types in the result instead of reading as
    // invalid.
    EXPECT_EQ(list[2].typeId(), QMetaType::QVariantList);
    EXPECT_TRUE(list[2].toList().isEmpty());
    EXPECT_EQ(list[3].typeId(), QMetaType::QVariantMap);
}

TEST(PropertyListTest, RootMayBeAnyValue) {
    EXPECT_EQ(PropertyList::fromXml(plist("<array><true/></array>")), QVariant(QVariantList{true}));
    EXPECT_EQ(PropertyList::fromXml(plist("<string>x</string>")), QVariant(QStringLiteral("x")));
}

TEST(PropertyListTest, BadDocumentsReadAsNothing) {
    // Each of these must read as invalid, including an empty body, text mixed into an array, two
    // roots, and 100000 nested array openings.
    const QList<QByteArray> bad{
        "",
        "not xml at all",
        "<?xml version=\"1.0\"?><plist><dict><key>a</key>",        // truncated
        "<?xml version=\"1.0\"?><dict><key>a</key><true/></dict>", // no plist root
        plist("<dict><key>a</key></dict>"),                        // key without value
        plist("<dict><string>a</string><true/></dict>"),           // value without key
        plist("<dict><key>a</key><true/><key>b</key></dict>"),
        plist("<integer>12x</integer>"),
        plist("<real>fast</real>"),
        plist("<date>yesterday</date>"),
        plist("<data>!!!</data>"),
        plist("<string>a<b/></string>"),
        plist("<unknown/>"),
        plist("<true/><true/>"), // two roots
        plist("<array>text<true/></array>"),
        plist(""),
        plist(QByteArray(100000, '[').replace('[', "<array>")), // nesting past any sane depth
    };
    // The case index is printed on failure, since the inputs are too long to show.
    for (qsizetype i = 0; i < bad.size(); ++i)
        EXPECT_FALSE(PropertyList::fromXml(bad[i]).isValid()) << "case " << i;
}

TEST(PropertyListTest, MissingOrBadFileReadsAsNothing) {
    QTemporaryDir dir;
    EXPECT_FALSE(PropertyList::read(dir.filePath("missing.plist")).isValid());
    // Passing a directory instead of a file also reads as nothing.
    EXPECT_FALSE(PropertyList::read(dir.path()).isValid());

    QFile file(dir.filePath("bad.plist"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // left(90) cuts the document off part way, so the file holds unterminated XML.
    file.write(plist("<dict><key>a</key><integer>1</integer>").left(90));
    file.close();
    EXPECT_FALSE(PropertyList::read(file.fileName()).isValid());

    QFile good(dir.filePath("good.plist"));
    ASSERT_TRUE(good.open(QIODevice::WriteOnly));
    good.write(plist("<dict><key>a</key><integer>1</integer></dict>"));
    good.close();
    // The integer is stored as a LongLong, so the expected map uses 1LL.
    EXPECT_EQ(PropertyList::read(good.fileName()), QVariant(QVariantMap{{"a", 1LL}}));
    // An unknown list name gives an invalid value, not an empty map.
    EXPECT_FALSE(PropertyList::named(QStringLiteral("no-such-list")).isValid());
}

} // namespace
