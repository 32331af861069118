/*
 * Tests kit::Money, an amount held as whole cents. parse reads the leading decimal number of a
 * text, rounding half away from zero to the cent and saturating at 1000000000000000.00. It returns
 * nullopt when no number starts the text, where fromText gives 0.00 instead. parseJson accepts
 * JSON numbers and numeric strings but not booleans, arrays or non-numeric text. Sums and times
 * saturate at the same bound, and wholeNumber reads only a leading integer.
 */
#include "kit/core/Money.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using kit::Money;

namespace {

struct TextCase {
    const char* text;
    const char* printed; // nullptr: no number
};

// Names a failing parameter by its quoted text.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class MoneyTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(MoneyTextTest, readsTheAmountExactlyOnce) {
    const TextCase c = GetParam();
    const std::optional<Money> money = Money::parse(QString::fromUtf8(c.text));
    if (!c.printed) {
        // gtest builds the failure message only when the expectation fails, so money is
        // dereferenced only if it unexpectedly holds a value.
        EXPECT_FALSE(money.has_value()) << money->toString().toStdString();
        // For the same texts, fromText falls back to zero instead of an empty optional.
        EXPECT_EQ(Money::fromText(QString::fromUtf8(c.text)).toString(), QStringLiteral("0.00"));
        return;
    }
    ASSERT_TRUE(money.has_value());
    EXPECT_EQ(money->toString(), QString::fromUtf8(c.printed));
}

// 2.675 and 1.005 must round up to 2.68 and 1.01, although the nearest doubles (2.67499…,
// 1.00499…) would round down, so the digits are read as decimals. -0.001 rounds to zero and prints
// without a sign. A trailing non-numeric character ends the number, and "5e" with no exponent
// digits reads as 5.
INSTANTIATE_TEST_SUITE_P(
    Texts, MoneyTextTest,
    ::testing::Values(
        TextCase{"0", "0.00"}, TextCase{"1000000.01", "1000000.01"},
        TextCase{"99999999.99", "99999999.99"}, TextCase{"0.1", "0.10"}, TextCase{"12", "12.00"},
        TextCase{"-0.005", "-0.01"}, TextCase{"0.005", "0.01"}, TextCase{"0.0049999", "0.00"},
        TextCase{"2.675", "2.68"}, TextCase{"1.005", "1.01"}, TextCase{"-0.001", "0.00"},
        TextCase{"-12.345", "-12.35"}, TextCase{"0.995", "1.00"}, TextCase{" 12.5 ", "12.50"},
        TextCase{"\t+7.", "7.00"}, TextCase{".5", "0.50"}, TextCase{"12.5元", "12.50"},
        TextCase{"1e3", "1000.00"}, TextCase{"1.005E1", "10.05"}, TextCase{"5e-3", "0.01"},
        TextCase{"1e-400", "0.00"}, TextCase{"5e", "5.00"}, TextCase{"007.10", "7.10"},
        TextCase{"1000000000000000", "1000000000000000.00"},
        TextCase{"1000000000000000.004", "1000000000000000.00"},
        TextCase{"1000000000000000e-20", "0.00"}, TextCase{"abc", nullptr}, TextCase{"", nullptr},
        TextCase{" ", nullptr}, TextCase{".", nullptr}, TextCase{"-", nullptr},
        TextCase{"e5", nullptr}, TextCase{"inf", nullptr}, TextCase{"nan", nullptr},
        // Beyond the range: saturated, never a small number such as 0.00.
        TextCase{"1000000000000000.01", "1000000000000000.00"},
        TextCase{"99999999999999999999999", "1000000000000000.00"},
        TextCase{"1e400", "1000000000000000.00"},
        TextCase{"1e99999999999999999999", "1000000000000000.00"},
        TextCase{"-1e16", "-1000000000000000.00"}));

TEST(MoneyTest, sumsAndComparesExactly) {
    // 10 + 20 cents is exactly 30 cents, whereas the double sum 0.1 + 0.2 is 0.30000000000000004.
    const Money tenth = Money::fromText(u"0.1");
    const Money fifth = Money::fromText(u"0.2");
    EXPECT_EQ(tenth + fifth, Money::fromText(u"0.3"));
    EXPECT_EQ((tenth + fifth).toString(), QStringLiteral("0.30"));

    Money sum;
    // 1000 times 100000001 cents is 100000001000 cents, printed as 1000000010.00.
    for (int i = 0; i < 1000; ++i)
        sum += Money::fromText(u"1000000.01");
    EXPECT_EQ(sum.toString(), QStringLiteral("1000000010.00"));
    EXPECT_EQ((Money::fromText(u"0.01") - Money::fromText(u"0.02")).toString(),
              QStringLiteral("-0.01"));

    EXPECT_LT(Money::fromText(u"99.99"), Money::fromText(u"100"));
    EXPECT_GT(Money::fromText(u"1000000.01"), Money::fromText(u"1000000"));
    EXPECT_EQ(Money::fromText(u"100.00"), Money::fromText(u"1e2"));
}

TEST(MoneyTest, sumsSaturateInsteadOfOverflowing) {
    // kMaxCents is the cap in both directions. INT64_MIN is clamped to -kMaxCents rather than
    // overflowing when negated.
    const Money most = Money::fromCents(Money::kMaxCents);
    EXPECT_EQ((most + most).cents(), Money::kMaxCents);
    EXPECT_EQ((-most - most).cents(), -Money::kMaxCents);
    EXPECT_EQ(Money::fromCents(INT64_MIN).cents(), -Money::kMaxCents);
    // A huge numerator also ends at the cap.
    EXPECT_EQ(most.times(INT64_MAX, 1).cents(), Money::kMaxCents);
}

TEST(MoneyTest, sharesRoundHalfAwayFromZero) {
    // times(n, d) scales by n/d. Here 10050 cents × 95/100 = 9547.5, rounded away from zero to
    // 9548, printed as 95.48, and the negative case mirrors it. A third of a cent rounds to 0, and
    // a zero denominator gives 0.00.
    EXPECT_EQ(Money::fromText(u"200").times(95, 100).toString(), QStringLiteral("190.00"));
    EXPECT_EQ(Money::fromText(u"100.5").times(95, 100).toString(), QStringLiteral("95.48"));
    EXPECT_EQ(Money::fromText(u"-100.5").times(95, 100).toString(), QStringLiteral("-95.48"));
    EXPECT_EQ(Money::fromText(u"0.01").times(1, 3).toString(), QStringLiteral("0.00"));
    EXPECT_EQ(Money::fromText(u"10").times(1, 0).toString(), QStringLiteral("0.00"));
}

// "j" (9007199254740993) exceeds the cap and saturates. "h" (-0.005) rounds to -0.01 even though
// it arrives as a double. Booleans, arrays and non-numeric text give none.
TEST(MoneyTest, readsJsonNumbersAndTexts) {
    const QJsonObject object =
        QJsonDocument::fromJson(R"({"a":1000000.01,"b":0.1,"c":"99999999.99","d":null,"e":12,
            "f":true,"g":[1],"h":-0.005,"i":1e3,"j":9007199254740993,"k":"abc",
            "l":12345678901.23,"m":1e300,"n":-9007199254740993})")
            .object();
    ASSERT_FALSE(object.isEmpty());
    const auto read = [&](const char* key) {
        const std::optional<Money> money = Money::parseJson(object.value(QLatin1String(key)));
        return money ? money->toString() : QStringLiteral("none");
    };
    EXPECT_EQ(read("a"), QStringLiteral("1000000.01"));
    EXPECT_EQ(read("b"), QStringLiteral("0.10"));
    EXPECT_EQ(read("c"), QStringLiteral("99999999.99"));
    EXPECT_EQ(read("d"), QStringLiteral("none"));
    EXPECT_EQ(read("missing"), QStringLiteral("none"));
    EXPECT_EQ(read("e"), QStringLiteral("12.00"));
    EXPECT_EQ(read("f"), QStringLiteral("none"));
    EXPECT_EQ(read("g"), QStringLiteral("none"));
    EXPECT_EQ(read("h"), QStringLiteral("-0.01"));
    EXPECT_EQ(read("i"), QStringLiteral("1000.00"));
    EXPECT_EQ(read("j"), QStringLiteral("1000000000000000.00"));
    EXPECT_EQ(read("k"), QStringLiteral("none"));
    EXPECT_EQ(read("l"), QStringLiteral("12345678901.23"));
    EXPECT_EQ(read("m"), QStringLiteral("1000000000000000.00"));
    EXPECT_EQ(read("n"), QStringLiteral("-1000000000000000.00"));
    // fromJson turns null into zero where parseJson gives none.
    EXPECT_EQ(Money::fromJson(object.value(QLatin1String("d"))).toString(), QStringLiteral("0.00"));
}

TEST(MoneyTest, everyCentAmountSurvivesTheJsonDouble) {
    // Amounts reach the app through the JSON parser's double; walk a spread of them, the
    // largest the wallet shows included.
    for (std::int64_t cents : {1LL, 7LL, 10LL, 99LL, 12345LL, 100000001LL, 9999999999LL,
                               123456789012LL, 99999999999999LL, 899999999999999LL}) {
        // Each start value is stepped 200 times by 37 cents. The largest amount, about
        // 8999999999999.99, has 15 significant digits, few enough for a double to return it
        // unchanged.
        for (std::int64_t step = 0; step < 200; ++step) {
            const Money expected = Money::fromCents(cents + step * 37);
            const QByteArray json = "[" + expected.toString().toLatin1() + "]";
            const QJsonValue value = QJsonDocument::fromJson(json).array().first();
            ASSERT_EQ(Money::parseJson(value), expected) << json.constData();
        }
    }
}

TEST(MoneyTest, wholeNumberIsTheLeadingInteger) {
    // Only the leading integer counts: "100.5" gives 100 and a leading space is skipped. ".5" has
    // no leading digit, and twenty nines do not fit in 64 bits, so both give nullopt.
    EXPECT_EQ(Money::wholeNumber(u"100.5"), 100);
    EXPECT_EQ(Money::wholeNumber(u" 95元"), 95);
    EXPECT_EQ(Money::wholeNumber(u"1010"), 1010);
    EXPECT_EQ(Money::wholeNumber(u"-20"), -20);
    EXPECT_EQ(Money::wholeNumber(u".5"), std::nullopt);
    EXPECT_EQ(Money::wholeNumber(u""), std::nullopt);
    EXPECT_EQ(Money::wholeNumber(u"abc"), std::nullopt);
    EXPECT_EQ(Money::wholeNumber(u"99999999999999999999"), std::nullopt);
}

} // namespace
