/*
 * Formats a card number as digits in groups of four. decide() turns each proposed edit into the
 * regrouped text and a caret position, or refuses it.
 */
#include "kit/text/CardNumberField.h"

#include "kit/core/Clock.h"

namespace kit {

namespace {

bool isDigit(QChar ch) {
    return ch >= u'0' && ch <= u'9';
}

int digitCount(QStringView text) {
    int count = 0;
    for (QChar ch : text)
        count += isDigit(ch) ? 1 : 0;
    return count;
}

} // namespace

CardNumberField::CardNumberField(QWidget* parent, int bound)
    : TextField(parent)
    , m_bound(bound) {
    setInputMethodHints(Qt::ImhDigitsOnly);
}

QString CardNumberField::digits() const {
    QString out = text();
    out.remove(u' ');
    return out;
}

QString CardNumberField::grouped(const QString& digits) {
    QString out;
    out.reserve(digits.size() + digits.size() / 4);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && i % 4 == 0)
            out += u' ';
        out += digits[i];
    }
    return out;
}

bool CardNumberField::decide(const TextChange& change, QString& text, int& caret) {
    TextChange edit = change;
    // Blanks are dropped from the inserted text first, so a grouped paste works; any other
    // non-digit refuses the whole change.
    edit.replacement.remove(u' ');
    for (QChar ch : edit.replacement)
        if (!isDigit(ch))
            return false;
    // A backspace over the blank between groups means the digit before it.
    const QStringView removed = QStringView(edit.text).mid(edit.start, edit.length);
    // For "1234 5678", a backspace over the blank (start 4, length 1) widens to start 3, length 2,
    // giving "1235 678".
    if (edit.isDeletion() && edit.length > 0 && digitCount(removed) == 0 && edit.start > 0) {
        --edit.start;
        ++edit.length;
    }
    const QString applied = edit.result();
    const int digitsBeforeCaret =
        digitCount(QStringView(applied).left(edit.start + edit.replacement.size()));
    QString digits = applied;
    digits.remove(u' ');
    const QString result = grouped(digits);
    if (result.size() >= m_bound) {
        // Focus is dropped in a later event-loop turn, not in the middle of the edit.
        post(this, [this] { clearFocus(); });
        return false;
    }
    text = result;
    // One blank per full group before the caret's group: 5 digits give 5 + 1 = 6, just after "1234
    // 5"; 4 digits give 4, before the blank.
    caret = digitsBeforeCaret == 0 ? 0 : digitsBeforeCaret + (digitsBeforeCaret - 1) / 4;
    return true;
}

} // namespace kit
