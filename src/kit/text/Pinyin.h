#pragma once

#include <QString>
#include <QStringList>

namespace kit {

// Chinese to toneless pinyin and the pinyin search of lists of names (cities, in this app).
//
// Each Han character is read with ICU's Han-Latin transliteration on its own, so every character
// gives exactly one syllable (ICU's reading of whole strings sometimes merges or drops syllable
// breaks). Where a place is read differently from the character's everyday reading (重庆, 长沙,
// 厦门, 六安, ...), the bundled table ":/plist/placereadings.plist" gives the syllables of that
// run of characters; the script that builds the city lists reads the same table.
//
// Results are cached per text: the search runs on every keystroke over every city.
class Pinyin {
public:
    // 成都 -> "chengdu": lower case, syllables run together; other characters kept, lower-cased.
    static QString toPinyin(const QString& text);
    // 成都 -> "cd": the first letter of each syllable, from the start of the text up to the
    // first character without a pinyin reading.
    static QString initials(const QString& text);
    static bool containsChinese(const QString& text);
    // The names, in the given order, that match text: a text with a Chinese character matches
    // names containing it; any other text matches names with Chinese characters whose pinyin or
    // initials contain it, and other names that contain it. Case is ignored throughout. An empty
    // text is contained in every name.
    static QStringList search(const QStringList& names, const QString& text);
};

} // namespace kit
