#pragma once

#include <QString>

// The rules a new nickname goes through before it is sent.
class NickNameText {
public:
    static constexpr int kMaxUnits = 8;

    // At most the first kMaxUnits UTF-16 units, ending at a whole character: a character that
    // would be split (a surrogate pair, an emoji sequence, a letter with its marks) is left out.
    static QString cut(const QString& text, int maxUnits = kMaxUnits);
    // Without blanks (every width of space, the ideographic one included) and tabs at either
    // end; line breaks stay.
    static QString trimmed(const QString& text);
};
