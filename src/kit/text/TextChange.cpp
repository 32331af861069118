/*
 * Describes edits as a replaced UTF-16 range, and cuts texts without splitting surrogate pairs.
 * between finds the common prefix; when the caret is known and the text after it is unchanged, the
 * range ends at the caret, and otherwise it ends where the common suffix begins.
 */
#include "kit/text/TextChange.h"

#include <algorithm>

namespace kit {

QString TextChange::result() const {
    QString out = text;
    out.replace(start, length, replacement);
    return out;
}

TextChange TextChange::between(const QString& before, const QString& after, int caretAfter) {
    const int oldSize = int(before.size());
    const int newSize = int(after.size());
    int prefix = 0;
    const int shorter = std::min(oldSize, newSize);
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;

    int start = 0;
    int oldEnd = 0;
    int newEnd = 0;
    // tail counts the units after the caret. Example: "aa" to "aaa" with caret 2 gives tail 1, a
    // match, start min(2, 2, 1) = 1 and "a" inserted at 1; without the caret the prefix is 2 and
    // the insert lands at 2.
    const int tail = newSize - caretAfter;
    if (caretAfter >= 0 && caretAfter <= newSize && tail <= oldSize &&
        QStringView(after).mid(caretAfter) == QStringView(before).mid(oldSize - tail)) {
        // What follows the caret is unchanged, so the replacement ends at the caret.
        start = std::min({prefix, caretAfter, oldSize - tail});
        oldEnd = oldSize - tail;
        newEnd = caretAfter;
    } else {
        int suffix = 0;
        // Bounded so that the suffix never overlaps the prefix.
        while (suffix < shorter - prefix &&
               before[oldSize - 1 - suffix] == after[newSize - 1 - suffix])
            ++suffix;
        start = prefix;
        oldEnd = oldSize - suffix;
        newEnd = newSize - suffix;
    }
    // Both sides share the units around the range, so widening it keeps it exact.
    if (start > 0 && before[start - 1].isHighSurrogate())
        --start;
    if (oldEnd < oldSize && before[oldEnd].isLowSurrogate()) {
        ++oldEnd;
        ++newEnd;
    }
    return TextChange{before, start, oldEnd - start, after.mid(start, newEnd - start)};
}

QString cutToLength(const QString& text, int length) {
    if (length <= 0)
        return {};
    if (text.size() <= length)
        return text;
    if (text[length - 1].isHighSurrogate() && text[length].isLowSurrogate())
        --length;
    return text.left(length);
}

} // namespace kit
