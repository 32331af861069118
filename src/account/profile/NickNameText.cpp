/*
 * Cuts a nickname to a budget of UTF-16 units without splitting a user-perceived character, and
 * strips spaces and tabs from both ends.
 */
#include "account/profile/NickNameText.h"

#include <QTextBoundaryFinder>

namespace {

bool isBlank(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

QString NickNameText::cut(const QString& text, int maxUnits) {
    if (text.size() <= maxUnits)
        return text;
    // With maxUnits 8, if units 7 and 8 form a surrogate pair, position 8 falls inside it, so the
    // finder steps back to 7 and seven units are kept.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    characters.setPosition(maxUnits);
    if (!characters.isAtBoundary())
        characters.toPreviousBoundary();
    // The clamp keeps a negative position from reaching left(), which would then return the whole
    // text.
    const qsizetype end = std::max<qsizetype>(0, characters.position());
    return text.left(end);
}

QString NickNameText::trimmed(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}
