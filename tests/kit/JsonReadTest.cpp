/*
 * Checks stringOrDefault against a table of JSON values. Each case puts its text as the value of
 * "v" in a one-key object, parses that with QJsonDocument, and expects either a text form of the
 * value or the fallback "FB". A missing key and null give the fallback. Strings come back
 * unchanged, numbers in their shortest form, booleans as 1 or 0, and arrays and objects as compact
 * JSON.
 */
#include "kit/data/JsonRead.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* json; // the value of "v", as the server would send it; nullptr: key missing
    const char* expected;
    const char* name;
};

// Lets gtest label a failing parameter with its case name instead of dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class StringOrDefaultTest : public ::testing::TestWithParam<Case> {};

TEST_P(StringOrDefaultTest, readsTheTextFormOrTheFallback) {
    const Case c = GetParam();
    // A null json builds an object holding only "w", so "v" is absent while the object is still
    // non-empty and passes the assertion below.
    const QByteArray document =
        c.json ? QByteArray("{\"v\":") + c.json + "}" : QByteArray("{\"w\":1}");
    const QJsonObject object = QJsonDocument::fromJson(document).object();
    // An empty object means the case text was not valid JSON, so the test stops here rather than
    // match the fallback by accident.
    ASSERT_FALSE(object.isEmpty()) << document.constData();
    EXPECT_EQ(stringOrDefault(object, QStringLiteral("v"), QStringLiteral("FB")),
              QString::fromUtf8(c.expected))
        << document.constData();
}

// The cases beyond 2^53 expect their exact digits. Read through a double, 9007199254740993 would
// come back as 9007199254740992.
INSTANTIATE_TEST_SUITE_P(
    Values, StringOrDefaultTest,
    ::testing::Values(Case{nullptr, "FB", "missing"}, Case{"null", "FB", "null"},
                      Case{"\"abc\"", "abc", "text"}, Case{"\"\"", "", "emptyText"},
                      Case{"\"成都\"", "成都", "chineseText"}, Case{"42", "42", "integer"},
                      Case{"-5", "-5", "negative"}, Case{"0", "0", "zero"},
                      Case{"1.5", "1.5", "fraction"}, Case{"0.1", "0.1", "shortestFraction"},
                      Case{"12.0", "12", "integralDouble"}, Case{"1e3", "1000", "exponent"},
                      Case{"true", "1", "true"}, Case{"false", "0", "false"},
                      Case{"9007199254740993", "9007199254740993", "beyondDoublePrecision"},
                      Case{"9223372036854775807", "9223372036854775807", "int64Max"},
                      Case{"-9223372036854775808", "-9223372036854775808", "int64Min"},
                      Case{"[1,\"a\"]", "[1,\"a\"]", "array"},
                      Case{"{\"k\":2}", "{\"k\":2}", "object"}));

} // namespace
