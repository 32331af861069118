/*
 * Checks the form checks of Verify through table-driven cases. Each check can be called two ways:
 * it can return a bool, or pass the result and an optional error to a callback. The tests require
 * both ways to agree and the callback to run exactly once. The phone check reports 1000 for a null
 * string, 1001 for a wrong length and 1002 for a bad pattern. The ID check reports 2000 for a
 * wrong length after trimming and 2001 for the other failures. The register check stops at the
 * first empty field it meets.
 */
#include "ui/Verify.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct PhoneCase {
    QString text;
    bool passes;
    int code; // 0 when it passes
};

// Lets gtest name a failing parameter row by its text instead of dumping the struct's raw bytes.
void PrintTo(const PhoneCase& c, std::ostream* os) {
    *os << '"' << c.text.toStdString() << '"';
}

class PhoneNumberTest : public ::testing::TestWithParam<PhoneCase> {};

TEST_P(PhoneNumberTest, ChecksLengthThenPattern) {
    const PhoneCase& c = GetParam();
    Verify verify;
    EXPECT_EQ(verify.verifyPhoneNumber(c.text), c.passes) << c.text.toStdString();
    int calls = 0;
    verify.verifyPhoneNumber(c.text, [&](bool passed, const std::optional<Verify::Error>& error) {
        ++calls;
        EXPECT_EQ(passed, c.passes);
        // An ASSERT inside the callback returns only from the lambda, so calls is still checked
        // after it.
        ASSERT_EQ(error.has_value(), !c.passes);
        if (error) {
            EXPECT_EQ(error->code, c.code);
            EXPECT_EQ(error->domain, QStringLiteral("com.vkt.error"));
        }
    });
    EXPECT_EQ(calls, 1);
}

// Length is checked before the pattern: the 10-character and empty texts fail with 1001. Twelve
// characters pass the length step, so "013812345678" passes and "138123456789" fails the pattern
// with 1002. A null string gets its own code, 1000, apart from an empty one, and a leading space
// counts as a pattern failure.
INSTANTIATE_TEST_SUITE_P(
    Table, PhoneNumberTest,
    ::testing::Values(
        PhoneCase{QStringLiteral("13812345678"), true, 0},
        PhoneCase{QStringLiteral("14812345678"), true, 0},
        PhoneCase{QStringLiteral("15812345678"), true, 0},
        PhoneCase{QStringLiteral("17812345678"), true, 0},
        PhoneCase{QStringLiteral("18812345678"), true, 0},
        PhoneCase{QStringLiteral("013812345678"), true, 0}, // leading 0 allowed
        PhoneCase{QStringLiteral("16812345678"), false, 1002},
        PhoneCase{QStringLiteral("19812345678"), false, 1002},
        PhoneCase{QStringLiteral("12812345678"), false, 1002},
        // The written bracket expression also admitted a comma; no phone number has one.
        PhoneCase{QStringLiteral("1,812345678"), false, 1002},
        // Full-width digits look like a number but the server cannot use them.
        PhoneCase{QStringLiteral("138１２３４５６７８"), false, 1002},
        PhoneCase{QStringLiteral("138123456789"), false, 1002}, // 12 digits, no leading 0
        PhoneCase{QStringLiteral("1381234567"), false, 1001},   // 10 characters
        PhoneCase{QStringLiteral(""), false, 1001}, PhoneCase{QString(), false, 1000},
        PhoneCase{QStringLiteral(" 13812345678"), false, 1002}));

TEST(VerifyMessages, PhoneErrorsCarryTheirTexts) {
    Verify verify;
    QStringList messages;
    // There is one input per failure stage: null, too short, and the right length with the wrong
    // pattern.
    for (const QString& text : {QString(), QStringLiteral("123"), QStringLiteral("99999999999")})
        verify.verifyPhoneNumber(text, [&](bool, const std::optional<Verify::Error>& e) {
            // e is dereferenced without a check because every failing phone check carries an
            // error.
            messages << e->localizedDescription;
        });
    EXPECT_EQ(messages,
              (QStringList{QStringLiteral("电话号码不能为空"), QStringLiteral("电话号码长度不正确"),
                           QStringLiteral("电话号码格式不对")}));
}

struct IdCase {
    QString text;
    int code; // 0: valid
};

void PrintTo(const IdCase& c, std::ostream* os) {
    *os << '"' << c.text.toStdString() << '"';
}

class IdNumberTest : public ::testing::TestWithParam<IdCase> {};

TEST_P(IdNumberTest, ChecksLengthPatternAndCheckCharacter) {
    const IdCase& c = GetParam();
    Verify verify;
    EXPECT_EQ(verify.verifyIDNumber(c.text), c.code == 0) << c.text.toStdString();
    int calls = 0;
    verify.verifyIDNumber(c.text, [&](bool passed, const std::optional<Verify::Error>& error) {
        ++calls;
        EXPECT_EQ(passed, c.code == 0);
        // A missing error is mapped to 0, so it can be compared with the code column, where 0
        // means valid.
        EXPECT_EQ(error ? error->code : 0, c.code);
        if (error) {
            // Only the length failure, 2000, has the length message; every other failure has the
            // format message.
            EXPECT_EQ(error->localizedDescription, c.code == 2000
                                                       ? QStringLiteral("身份证长度不对")
                                                       : QStringLiteral("身份证格式不对"));
        }
    });
    EXPECT_EQ(calls, 1);
}

// Input is trimmed before the 18-character length check, so surrounding spaces and a newline still
// pass, while 17 characters after trimming give 2000. The check character may be x or X. 29
// February passes in 2000 and 2004 but not in 1900 or 2001.
INSTANTIATE_TEST_SUITE_P(
    Table, IdNumberTest,
    ::testing::Values(IdCase{QStringLiteral("11010519491231002X"), 0},
                      IdCase{QStringLiteral("11010519491231002x"), 0}, // lower-case check character
                      IdCase{QStringLiteral("110105194912310021"), 2001}, // check character changed
                      IdCase{QStringLiteral("510104199001011230"), 0},
                      IdCase{QStringLiteral("510104199001011231"), 2001},
                      IdCase{QStringLiteral("110105200002290013"), 0}, // 2000 is a leap year
                      IdCase{QStringLiteral("110105200402290012"), 0},
                      IdCase{QStringLiteral("110105190002290017"), 2001}, // 1900 is not
                      IdCase{QStringLiteral("110105200102290010"), 2001},
                      IdCase{QStringLiteral("110105190002280011"), 0},
                      IdCase{QStringLiteral("110105194913310021"), 2001},  // month 13
                      IdCase{QStringLiteral("100105194912310021"), 2001},  // no such region
                      IdCase{QStringLiteral("  11010519491231002X\n"), 0}, // trimmed first
                      IdCase{QStringLiteral(" 11010519491231002 "), 2000}, // 17 after trimming
                      IdCase{QStringLiteral("11010519491231002XX"), 2000},
                      IdCase{QString(), 2000}));

TEST(VerifyRegister, StopsAtTheFirstEmptyField) {
    Verify verify;
    std::optional<Verify::Error> seen;
    bool passed = true;
    // record overwrites both values on each call, so the second call's result replaces the first.
    const auto record = [&](bool p, const std::optional<Verify::Error>& e) {
        passed = p;
        seen = e;
    };
    // Both password and nickName are empty, but only password is reported, with code 3000 and its
    // own message.
    verify.verifyRegisterInformation({{QStringLiteral("verify_code"), QStringLiteral("1234")},
                                      {QStringLiteral("password"), QString()},
                                      {QStringLiteral("nickName"), QString()}},
                                     record);
    EXPECT_FALSE(passed);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->code, 3000);
    EXPECT_EQ(seen->localizedDescription, QStringLiteral("密码不能为空"));
    // A missing key is not an empty one.
    verify.verifyRegisterInformation({}, record);
    EXPECT_TRUE(passed);
    EXPECT_FALSE(seen);
    EXPECT_TRUE(verify.isBlank(QString()));
    EXPECT_TRUE(verify.isBlank(QStringLiteral("")));
    // isBlank holds only for zero length; a single space is not blank.
    EXPECT_FALSE(verify.isBlank(QStringLiteral(" ")));
}

} // namespace
