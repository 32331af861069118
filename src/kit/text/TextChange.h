#pragma once

#include <QString>

namespace kit {

// One edit of a text field or text view, as its should-change hook is asked about it before the
// edit happens: the text as it stands, the UTF-16 range [start, start + length) that the edit
// replaces and what it puts there (empty for a deletion).
struct TextChange {
    QString text;
    int start = 0;
    int length = 0;
    QString replacement;

    // The text as it would be after the edit.
    QString result() const;
    bool isDeletion() const { return replacement.isEmpty(); }
    // A limited field: every change while the text is shorter than the limit (a paste may carry
    // it past), and only deletions once the limit is reached.
    bool fitsLimit(int limit) const { return text.size() < limit || isDeletion(); }

    // The edit that turned before into after. The caret after the edit (-1 when unknown) tells
    // where the replacement ends, which settles where a repeated letter was typed. The range
    // never starts or ends inside a surrogate pair.
    static TextChange between(const QString& before, const QString& after, int caretAfter = -1);
};

// The first length UTF-16 units of the text, one fewer when the cut would split a surrogate pair.
QString cutToLength(const QString& text, int length);

} // namespace kit
