/*
 * Checks the card lookup and the digit-grouping text field. The lookup gets a bank and card type
 * only for a whole number that matches a pattern. The type names depend on an exact code. The
 * field groups digits in fours, stops at its own bound and reports each text to a callback.
 */
#include "kit/screens/Window.h"
#include "support/Harness.h"
#include "wallet/bankcard/BankShareManager.h"
#include "wallet/bankcard/EBTFormatterTextFieldWithSpace.h"

#include <QTest>

TEST(BankCardLookupTest, FindsTheBankAndTypeOfAWholeNumber) {
    BankShareManager* banks = BankShareManager::shareManager();
    // Both calls return the same pointer, so every caller shares one manager and its table.
    ASSERT_EQ(banks, BankShareManager::shareManager());
    const std::optional<BankModel> icbc = banks->getBankInfo(QStringLiteral("6222021234567890123"));
    ASSERT_TRUE(icbc);
    EXPECT_EQ(icbc->bankName, "中国工商银行");
    EXPECT_EQ(icbc->bankTypeName, "储蓄卡");
    // The pattern covers the whole number: a prefix alone, or a number one digit too long, is no
    // match.
    EXPECT_FALSE(banks->getBankInfo(QStringLiteral("622202")));
    EXPECT_FALSE(banks->getBankInfo(QStringLiteral("62220212345678901234")));
    EXPECT_FALSE(banks->getBankInfo(QStringLiteral("1234567890123456")));
}

TEST(BankCardLookupTest, TypeNames) {
    EXPECT_EQ(BankShareManager::getBankTypeName("CC"), "信用卡");
    EXPECT_EQ(BankShareManager::getBankTypeName("PC"), "预付费卡");
    EXPECT_EQ(BankShareManager::getBankTypeName("SCC"), "准贷记卡");
    EXPECT_EQ(BankShareManager::getBankTypeName("DC"), "储蓄卡");
    // Only the exact upper-case code maps. A lower-case one gives an empty name, not a fallback.
    EXPECT_EQ(BankShareManager::getBankTypeName("dc"), "");
}

class GroupingFieldTest : public support::ClockTest {};

TEST_F(GroupingFieldTest, GroupsUpToItsOwnBoundAndReportsEachText) {
    kit::Window window(QSize(375, 667));
    EBTFormatterTextFieldWithSpace field(&window);
    QStringList reported;
    // The bound of 10 counts the shown text with its spaces, and the callback receives each text
    // after grouping.
    field.formatterTextFieldWithSpace(10, [&](const QString& text) { reported.append(text); });
    window.show();
    field.setFocus();
    QTest::keyClicks(&field, QStringLiteral("1234567"));
    // Seven digits group as four then three, so one space goes in after the fourth digit.
    EXPECT_EQ(field.text(), "1234 567");
    EXPECT_EQ(reported.last(), "1234 567");
    // "1234 5678" is 9 characters; the next digit would make 11.
    QTest::keyClicks(&field, QStringLiteral("8"));
    EXPECT_EQ(field.text(), "1234 5678");
    QTest::keyClicks(&field, QStringLiteral("9"));
    // Once pending timers run after the refused ninth digit, the field no longer has focus.
    clock->flush();
    EXPECT_EQ(field.text(), "1234 5678");
    EXPECT_FALSE(field.hasFocus());
    // Letters never enter.
    field.setFocus();
    QTest::keyClicks(&field, QStringLiteral("a"));
    EXPECT_EQ(field.text(), "1234 5678");
}
