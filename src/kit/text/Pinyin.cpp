/*
 * Turns text into pinyin and initials so that Latin typing can match Chinese names. One
 * process-wide engine reads a text left to right. At each position it first tries the longest
 * multi-character reading from the placereadings table, then an ICU per-character transliteration
 * for Han characters, and otherwise keeps the character lowercased. Results are cached per text
 * and per character. search() uses the engine only when the query itself holds no Han character.
 */
#include "kit/text/Pinyin.h"

#include "kit/data/PropertyList.h"

#include <QHash>
#include <QVariantMap>

#include <unicode/translit.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <memory>

namespace kit {

namespace {

// pinyin is the whole reading; initials are the first letters of the syllables up to the first
// character without one; chinese records whether any Han character occurred.
struct Reading {
    QString pinyin;
    QString initials;
    bool chinese = false;
};

bool isHan(char32_t c) {
    UErrorCode status = U_ZERO_ERROR;
    // A failed script lookup counts as not Han.
    return uscript_getScript(static_cast<UChar32>(c), &status) == USCRIPT_HAN && U_SUCCESS(status);
}

class Engine {
public:
    static Engine& instance() {
        static Engine engine;
        return engine;
    }

    // The reference points into the cache and holds only until the next insertion or clear, so it
    // must be used at once.
    const Reading& reading(const QString& text) {
        auto it = m_readings.constFind(text);
        if (it != m_readings.constEnd())
            return *it;
        // Only lists of names are cached in normal use; this guards against a caller feeding
        // endless distinct texts.
        if (m_readings.size() > 50000)
            m_readings.clear();
        return *m_readings.insert(text, compute(text));
    }

private:
    Engine() {
        UErrorCode status = U_ZERO_ERROR;
        // Han to pinyin, tone marks folded to ASCII, then lowercase. If creation fails the pointer
        // is null, syllable() returns empty, and Han characters without a table reading are kept
        // as they are.
        m_transliterator.reset(icu::Transliterator::createInstance("Han-Latin; Latin-ASCII; Lower",
                                                                   UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            m_transliterator.reset();

        const QVariantMap table = PropertyList::named(QStringLiteral("placereadings")).toMap();
        for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
            const QList<uint> chars = it.key().toUcs4();
            // Each key is a run of characters, and its value is the matching syllables separated
            // by blanks.
            const QStringList syllables = it.value().toString().split(u' ', Qt::SkipEmptyParts);
            // A reading must give one syllable per character, or the initials would shift.
            if (chars.isEmpty() || syllables.size() != chars.size())
                continue;
            m_places.insert(it.key(), syllables);
            m_longestPlace = std::max(m_longestPlace, int(chars.size()));
        }
    }

    QString syllable(char32_t c) {
        auto it = m_syllables.constFind(c);
        if (it != m_syllables.constEnd())
            return *it;
        QString result;
        if (m_transliterator) {
            icu::UnicodeString s(static_cast<UChar32>(c));
            m_transliterator->transliterate(s);
            std::string utf8;
            s.toUTF8String(utf8);
            // Only a–z is kept, so anything else the transliteration yields is dropped.
            for (char ch : utf8) {
                if (ch >= 'a' && ch <= 'z')
                    result += QLatin1Char(ch);
            }
        }
        // Empty results are cached too, so a character without a reading is not transliterated
        // again.
        m_syllables.insert(c, result);
        return result;
    }

    Reading compute(const QString& text) {
        Reading reading;
        const QList<uint> chars = text.toUcs4();
        const auto* ucs4 = reinterpret_cast<const char32_t*>(chars.constData());
        // Initials close at the first character without a reading and stay closed; for "A张" the
        // initials are empty, while the pinyin is "a" followed by 张's syllable.
        bool initialsOpen = true;
        for (qsizetype i = 0; i < chars.size();) {
            QStringList syllables;
            qsizetype taken = 1;
            // Greedy longest match: the window shrinks from the longest table key down to one
            // character at the current position.
            for (qsizetype length = std::min<qsizetype>(m_longestPlace, chars.size() - i);
                 length >= 1; --length) {
                auto place = m_places.constFind(QString::fromUcs4(ucs4 + i, length));
                if (place != m_places.constEnd()) {
                    syllables = *place;
                    taken = length;
                    break;
                }
            }
            const bool han = isHan(chars[i]);
            reading.chinese = reading.chinese || han;
            if (syllables.isEmpty() && han) {
                const QString s = syllable(chars[i]);
                if (!s.isEmpty())
                    syllables << s;
            }
            if (syllables.isEmpty()) {
                initialsOpen = false;
                // A character without syllables goes into the pinyin lowercased, so Latin letters
                // and digits still match.
                reading.pinyin += QString::fromUcs4(ucs4 + i, 1).toLower();
            } else {
                for (const QString& s : syllables) {
                    reading.pinyin += s;
                    if (initialsOpen)
                        reading.initials += s.front();
                }
            }
            i += taken;
        }
        return reading;
    }

    std::unique_ptr<icu::Transliterator> m_transliterator;
    QHash<QString, QStringList> m_places;
    int m_longestPlace = 0;
    QHash<char32_t, QString> m_syllables;
    QHash<QString, Reading> m_readings;
};

} // namespace

QString Pinyin::toPinyin(const QString& text) {
    return Engine::instance().reading(text).pinyin;
}

QString Pinyin::initials(const QString& text) {
    return Engine::instance().reading(text).initials;
}

bool Pinyin::containsChinese(const QString& text) {
    for (uint c : text.toUcs4()) {
        if (isHan(c))
            return true;
    }
    return false;
}

QStringList Pinyin::search(const QStringList& names, const QString& text) {
    QStringList matches;
    // A query that holds Han characters is matched case-insensitively against the names as
    // written.
    if (containsChinese(text)) {
        for (const QString& name : names) {
            if (name.contains(text, Qt::CaseInsensitive))
                matches << name;
        }
        return matches;
    }
    Engine& engine = Engine::instance();
    for (const QString& name : names) {
        const Reading& reading = engine.reading(name);
        // Names with Han characters match on their pinyin or their initials, and other names on
        // the name itself; the query "zs" matches a name whose initials are "zs".
        const bool match = reading.chinese
                               ? reading.pinyin.contains(text, Qt::CaseInsensitive) ||
                                     reading.initials.contains(text, Qt::CaseInsensitive)
                               : name.contains(text, Qt::CaseInsensitive);
        if (match)
            matches << name;
    }
    return matches;
}

} // namespace kit
