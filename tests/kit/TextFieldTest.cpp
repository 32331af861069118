/*
 * Tests the `TextChange` value that describes an edit, and the fields and text view that pass
 * every user edit through a should-change callback before applying it. `TextChange` is checked on
 * its own for how it finds an edit between two texts and for length cuts that keep surrogate pairs
 * whole. The widget tests drive real input routes: typing, pasting through the clipboard, input
 * method commits and Backspace. They check what the callback was asked, what text results and
 * which signals fire.
 */
#include "kit/text/TextField.h"
#include "kit/text/CardNumberField.h"
#include "kit/text/TextView.h"

#include "support/Harness.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

using support::type;

// Pastes the way a user does: the text goes on the system clipboard and the platform's Paste
// shortcut is sent to the focused field, so the field's own paste handling runs.
void paste(QWidget* field, const QString& text) {
    QApplication::clipboard()->setText(text);
    field->setFocus();
    QTest::keySequence(field, QKeySequence::Paste);
}

// Sends an input method event that only commits text, as when a composition finishes; no key
// events come with it.
void commit(QWidget* field, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

class TextFieldTest : public support::ClockTest {
protected:
    // Each test gets a shown 300x200 window to parent its widgets, so they can be shown and take
    // focus.
    void SetUp() override {
        ClockTest::SetUp();
        window.resize(300, 200);
        window.show();
    }
    QWidget window;
};

// Each case gives the caret after the edit (-1 for none) and the expected start, length and
// replacement. Example: "aa" to "aaa" with the caret at 2 puts the inserted letter at 1; with no
// caret, start is 2.
TEST(TextChangeTest, findsTheEditBetweenTwoTexts) {
    struct Case {
        QString before, after;
        int caret;
        int start, length;
        QString replacement;
    };
    // Both faces are one code point of two UTF-16 units sharing the first unit, so a plain
    // common-prefix search would start the change at 1; the whole pair must be replaced instead.
    const QString smile = QStringLiteral("\U0001F600");
    const QString grin = QStringLiteral("\U0001F601");
    const Case cases[] = {
        {"aa", "aaa", 2, 1, 0, "a"},   // the caret settles where the letter went
        {"aa", "aaa", -1, 2, 0, "a"},  // without it, the first place that fits
        {"abc", "ac", 1, 1, 1, ""},    // a deletion
        {"abcd", "aXd", 2, 1, 2, "X"}, // a selection replaced
        {"", "13800138000", 11, 0, 0, "13800138000"},
        {smile, grin, 2, 0, 2, grin}, // never half a surrogate pair
        {"a" + smile + "b", "ab", 1, 1, 2, ""},
    };
    for (const Case& c : cases) {
        const kit::TextChange change = kit::TextChange::between(c.before, c.after, c.caret);
        EXPECT_EQ(change.start, c.start)
            << c.before.toStdString() << " -> " << c.after.toStdString();
        EXPECT_EQ(change.length, c.length) << c.before.toStdString();
        EXPECT_EQ(change.replacement, c.replacement) << c.before.toStdString();
        // Applying the change to the old text must rebuild the new text exactly.
        EXPECT_EQ(change.result(), c.after);
    }
}

// Lengths count UTF-16 units: "abcdefg" plus a face is 9 units, and a cut at 8 would split the
// pair, so the face is dropped, giving 7. "abcdef" plus a face is exactly 8 and is kept.
TEST(TextChangeTest, cutsNeverSplitASurrogatePair) {
    const QString smile = QStringLiteral("\U0001F600");
    EXPECT_EQ(kit::cutToLength(QStringLiteral("abcdefghij"), 8), QStringLiteral("abcdefgh"));
    EXPECT_EQ(kit::cutToLength("abcdefg" + smile, 8), QStringLiteral("abcdefg"));
    EXPECT_EQ(kit::cutToLength("abcdef" + smile, 8), "abcdef" + smile);
    EXPECT_EQ(kit::cutToLength(QStringLiteral("abc"), 8), QStringLiteral("abc"));
    EXPECT_EQ(kit::cutToLength(QStringLiteral("abc"), 0), QString());
}

TEST_F(TextFieldTest, everyKindOfEditIsAskedFirst) {
    kit::TextField field(&window);
    QList<kit::TextChange> asked;
    bool accept = true;
    // Records each proposed change and answers with `accept`, which the test flips to refuse
    // edits.
    field.setShouldChange([&](const kit::TextChange& c) {
        asked.append(c);
        return accept;
    });
    field.show();

    type(&field, QStringLiteral("ab"));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].start, 1);
    EXPECT_EQ(asked[1].replacement, QStringLiteral("b"));

    // A committed composition is asked as one change carrying both characters.
    commit(&field, QStringLiteral("成都"));
    EXPECT_EQ(asked.last().replacement, QStringLiteral("成都"));
    EXPECT_EQ(field.text(), QStringLiteral("ab成都"));

    // "ab成都" is 4 units; Backspace at the end asks to delete the unit at 3.
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(asked.last().start, 3);
    EXPECT_EQ(asked.last().length, 1);
    EXPECT_TRUE(asked.last().isDeletion());

    field.selectAll();
    paste(&field, QStringLiteral("xyz"));
    EXPECT_EQ(asked.last().start, 0);
    EXPECT_EQ(asked.last().length, 3);
    EXPECT_EQ(asked.last().replacement, QStringLiteral("xyz"));
    EXPECT_EQ(field.text(), QStringLiteral("xyz"));

    // A refused change leaves nothing behind, not even a signal.
    accept = false;
    QSignalSpy changed(&field, &QLineEdit::textChanged);
    QSignalSpy edited(&field, &QLineEdit::textEdited);
    // Every route is tried while refusing: typing, paste, Backspace and commit. Neither text nor
    // signals may change.
    type(&field, QStringLiteral("q"));
    paste(&field, QStringLiteral("pasted"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    commit(&field, QStringLiteral("字"));
    EXPECT_EQ(field.text(), QStringLiteral("xyz"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(edited.count(), 0);

    // Undo would change the text without asking; the program's own texts pass unasked.
    accept = true;
    // The accepted "1" survives Undo, so Undo can't bypass the callback.
    type(&field, QStringLiteral("1"));
    QTest::keySequence(&field, QKeySequence::Undo);
    EXPECT_EQ(field.text(), QStringLiteral("xyz1"));
    const qsizetype before = asked.size();
    accept = false;
    // `setText` applies even while refusing, and the callback is not asked.
    field.setText(QStringLiteral("set"));
    EXPECT_EQ(field.text(), QStringLiteral("set"));
    EXPECT_EQ(asked.size(), before);
    // Return is no edit, so it still emits `returnPressed` while edits are refused.
    QSignalSpy returned(&field, &QLineEdit::returnPressed);
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(returned.count(), 1);
}

TEST_F(TextFieldTest, aLimitedFieldTakesAPastePastTheLimitThenOnlyDeletions) {
    kit::TextField phone(&window);
    // Trace: 10 digits plus a 4-digit paste gives 14 units, and that crossing paste is taken
    // whole. At 14, typing and pasting are refused; four Backspaces bring it to 10. Then of "12"
    // only "1" fits, reaching 11.
    phone.setShouldChange([](const kit::TextChange& c) { return c.fitsLimit(11); });
    phone.show();

    type(&phone, QStringLiteral("1380013800"));
    paste(&phone, QStringLiteral("0999"));
    EXPECT_EQ(phone.text(), QStringLiteral("13800138000999"));
    type(&phone, QStringLiteral("5"));
    paste(&phone, QStringLiteral("7"));
    EXPECT_EQ(phone.text(), QStringLiteral("13800138000999"));
    QTest::keyClick(&phone, Qt::Key_Backspace);
    QTest::keyClick(&phone, Qt::Key_Backspace);
    QTest::keyClick(&phone, Qt::Key_Backspace);
    QTest::keyClick(&phone, Qt::Key_Backspace);
    EXPECT_EQ(phone.text(), QStringLiteral("1380013800"));
    type(&phone, QStringLiteral("12"));
    EXPECT_EQ(phone.text(), QStringLiteral("13800138001"));
}

TEST_F(TextFieldTest, aCardNumberIsDigitsInGroupsOfFour) {
    kit::CardNumberField card(&window);
    card.show();

    // 16 digits show as four groups of four; `digits()` drops the blanks and the caret ends past
    // the last digit, at 19.
    type(&card, QStringLiteral("6222021234567890"));
    EXPECT_EQ(card.text(), QStringLiteral("6222 0212 3456 7890"));
    EXPECT_EQ(card.digits(), QStringLiteral("6222021234567890"));
    EXPECT_EQ(card.cursorPosition(), card.text().size());

    // Input with any non-digit, a letter or a tab, is refused entirely.
    type(&card, QStringLiteral("a"));
    paste(&card, QStringLiteral("12a4"));
    paste(&card, QStringLiteral("1\t2"));
    EXPECT_EQ(card.text(), QStringLiteral("6222 0212 3456 7890"));

    // Backspace over the blank between groups takes the digit before it.
    card.setCursorPosition(10);
    QTest::keyClick(&card, Qt::Key_Backspace);
    EXPECT_EQ(card.text(), QStringLiteral("6222 0213 4567 890"));
    EXPECT_EQ(card.cursorPosition(), 8);

    // Typed in the middle, the caret stays behind the new digit.
    card.setCursorPosition(2);
    type(&card, QStringLiteral("5"));
    EXPECT_EQ(card.text(), QStringLiteral("6252 2021 3456 7890"));
    EXPECT_EQ(card.cursorPosition(), 3);

    card.clear();
    // A blank inside a paste is accepted, unlike the tab above.
    paste(&card, QStringLiteral("1234 5678"));
    EXPECT_EQ(card.text(), QStringLiteral("1234 5678"));
}

TEST_F(TextFieldTest, theTwentiethDigitClosesTheKeyboard) {
    kit::CardNumberField card(&window);
    card.show();
    // The window must be active for the field to hold focus. The 20th digit is refused, and focus
    // leaves only after the clock is flushed.
    QApplication::setActiveWindow(&window);
    type(&card, QStringLiteral("1234567890123456789"));
    EXPECT_EQ(card.text(), QStringLiteral("1234 5678 9012 3456 789"));
    ASSERT_TRUE(card.hasFocus());
    type(&card, QStringLiteral("0"));
    clock->flush();
    EXPECT_EQ(card.text(), QStringLiteral("1234 5678 9012 3456 789"));
    EXPECT_FALSE(card.hasFocus());
}

TEST_F(TextFieldTest, aTextViewGatesItsEditsAndShowsItsHintWhileEmpty) {
    kit::TextView view(&window);
    view.setGeometry(0, 0, 300, 120);
    view.setHint(QStringLiteral("说点什么吧"));
    view.setShouldChange([](const kit::TextChange& c) { return c.fitsLimit(5); });
    QLineEdit other(&window);
    other.setGeometry(0, 150, 100, 30);
    view.show();
    other.show();
    QApplication::setActiveWindow(&window);
    other.setFocus();
    EXPECT_TRUE(view.hintLabel()->isVisible());
    // The hint is drawn where the text would start, paler than the text.
    const auto inkIn = [&view](QRect area) {
        const QImage image = view.grab().toImage();
        int darkest = 255;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        return darkest;
    };
    const QRect firstLine(2, 2, 120, 24);
    const int hint = inkIn(firstLine);
    EXPECT_LT(hint, 220);
    EXPECT_GT(hint, 60);

    QSignalSpy changed(&view, &QPlainTextEdit::textChanged);
    type(&view, QStringLiteral("abc"));
    EXPECT_FALSE(view.hintLabel()->isVisible());
    paste(&view, QStringLiteral("defg"));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("abcdefg"));
    // Pasting "defg" onto "abc" crosses the limit of 5 and is accepted. After that every further
    // edit, including Return, is refused with no signal and the caret stays at 7.
    const int accepted = int(changed.count());
    type(&view, QStringLiteral("h"));
    commit(&view, QStringLiteral("字"));
    paste(&view, QStringLiteral("i"));
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(view.toPlainText(), QStringLiteral("abcdefg"));
    EXPECT_EQ(changed.count(), accepted);
    EXPECT_EQ(view.textCursor().position(), 7);

    // The hint stays hidden while the empty view has focus. It returns when focus moves away, and
    // it hides again when the app sets text.
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_TRUE(view.toPlainText().isEmpty());
    EXPECT_FALSE(view.hintLabel()->isVisible());
    other.setFocus();
    EXPECT_TRUE(view.hintLabel()->isVisible());
    view.setPlainText(QStringLiteral("set by the app"));
    EXPECT_FALSE(view.hintLabel()->isVisible());
    EXPECT_LT(inkIn(firstLine), 60);
}

} // namespace
