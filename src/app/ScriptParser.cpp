/*
 * Turns script text into a list of steps. parseScript splits the text into lines, skips blank and
 * '#' lines, and passes each remaining trimmed line to parseLine. parseLine takes the first
 * whitespace-separated word as the step name and fills a ScriptStep from the rest, using
 * parseNumbers for coordinates and parseSeconds for times. The first line that fails stops the
 * whole parse and reports its 1-based line number with a message.
 */
#include "app/ScriptParser.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace app {

namespace {

// Splits on runs of whitespace and needs exactly count whole numbers. With count 2, "10 20" gives
// [10, 20], while "10 20 30" and "10.5 20" both fail. Values are appended to numbers, and a
// failure may leave some already appended, so the caller drops the list.
bool parseNumbers(const QString& rest, int count, QList<int>* numbers) {
    const QStringList parts =
        rest.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (parts.size() != count)
        return false;
    for (const QString& part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok)
            return false;
        numbers->append(value);
    }
    return true;
}

// Accepts any finite, non-negative number: "1.5" gives 1.5, while "-1", a value that is not
// finite, or an empty string are rejected. seconds is written only on success.
bool parseSeconds(const QString& text, double* seconds) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return false;
    *seconds = value;
    return true;
}

// The step name ends at the first whitespace character, and rest is everything after it, trimmed:
// "tap   Sign in" gives word "tap" and rest "Sign in".
bool parseLine(const QString& line, ScriptStep* step, QString* error) {
    const QString trimmed = line.trimmed();
    const qsizetype space = trimmed.indexOf(QRegularExpression(QStringLiteral("\\s")));
    const QString word = space < 0 ? trimmed : trimmed.left(space);
    const QString rest = space < 0 ? QString() : trimmed.mid(space).trimmed();
    using Kind = ScriptStep::Kind;

    // Shared by the steps that take free text: the whole rest becomes step->text, and an empty
    // rest fails naming the word, e.g. "expect needs a text".
    const auto needsText = [&](Kind kind, const char* what) {
        if (rest.isEmpty()) {
            *error = QStringLiteral("%1 needs %2").arg(word, QLatin1String(what));
            return false;
        }
        step->kind = kind;
        step->text = rest;
        return true;
    };

    if (word == QLatin1String("tap"))
        return needsText(Kind::Tap, "a text or an object name");
    if (word == QLatin1String("expect"))
        return needsText(Kind::Expect, "a text");
    if (word == QLatin1String("screenshot"))
        return needsText(Kind::Screenshot, "a file name");
    if (word == QLatin1String("push"))
        return needsText(Kind::Push, "a file or a JSON object");
    if (word == QLatin1String("photo"))
        return needsText(Kind::Photo, "a picture file");
    // tap-at needs exactly two whole numbers and drag exactly four: "drag 0 300 0 100" gives from
    // (0,300) and to (0,100).
    if (word == QLatin1String("tap-at") || word == QLatin1String("drag")) {
        const bool isTap = word == QLatin1String("tap-at");
        QList<int> numbers;
        if (!parseNumbers(rest, isTap ? 2 : 4, &numbers)) {
            *error = isTap ? QStringLiteral("tap-at needs X Y (whole numbers)")
                           : QStringLiteral("drag needs X1 Y1 X2 Y2 (whole numbers)");
            return false;
        }
        step->kind = isTap ? Kind::TapAt : Kind::Drag;
        step->from = QPoint(numbers.at(0), numbers.at(1));
        if (!isTap)
            step->to = QPoint(numbers.at(2), numbers.at(3));
        return true;
    }
    // The field is whatever comes before the first ':', trimmed, and the typed text is everything
    // after it less at most one leading space. So "type Name:  Ann" gives field "Name" and typed "
    // Ann". An empty typed text is allowed; a missing colon or an empty field is not.
    if (word == QLatin1String("type")) {
        const qsizetype colon = rest.indexOf(u':');
        const QString field = colon < 0 ? QString() : rest.left(colon).trimmed();
        if (field.isEmpty()) {
            *error = QStringLiteral("type needs FIELD: TEXT");
            return false;
        }
        QString typed = rest.mid(colon + 1);
        if (typed.startsWith(u' '))
            typed.remove(0, 1);
        step->kind = Kind::Type;
        step->text = field;
        step->typed = typed;
        return true;
    }
    // "wait" with nothing after it fails, because an empty string does not convert to a number.
    if (word == QLatin1String("wait")) {
        if (!parseSeconds(rest, &step->seconds)) {
            *error = QStringLiteral("wait needs a number of seconds");
            return false;
        }
        step->kind = Kind::Wait;
        return true;
    }
    // needsText first stores the whole rest as the text. Then, if the last whitespace-separated
    // token is a valid number of seconds, it is split off as the limit: "wait-for Loaded 5" waits
    // 5 s for "Loaded", and "wait-for Room 101" waits 101 s for "Room". Otherwise the limit stays
    // at 10 s.
    if (word == QLatin1String("wait-for")) {
        if (!needsText(Kind::WaitFor, "a text"))
            return false;
        step->seconds = ScriptStep::kDefaultWaitForSeconds;
        const qsizetype last = rest.lastIndexOf(QRegularExpression(QStringLiteral("\\s")));
        double limit = 0;
        if (last > 0 && parseSeconds(rest.mid(last + 1), &limit)) {
            step->text = rest.left(last).trimmed();
            step->seconds = limit;
        }
        return true;
    }
    if (word == QLatin1String("back")) {
        if (!rest.isEmpty()) {
            *error = QStringLiteral("back takes nothing after it");
            return false;
        }
        step->kind = Kind::Back;
        return true;
    }
    *error = QStringLiteral("unknown step \"%1\" (tap, tap-at, type, wait, wait-for, expect, "
                            "screenshot, push, drag, back, photo)")
                 .arg(word);
    // Step names are matched case-sensitively, so "Tap" ends up here.
    return false;
}

} // namespace

// Lines are split on '\n' only; a trailing '\r' is removed by trimmed(). On success the previous
// contents of steps are replaced; on failure steps is left unchanged, and error may be null.
bool parseScript(const QString& source, QList<ScriptStep>* steps, ScriptParseError* error) {
    QList<ScriptStep> out;
    const QStringList lines = source.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines.at(i).trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        ScriptStep step;
        // The number counts skipped blank and comment lines too, so it matches the line as seen in
        // the file.
        step.line = i + 1;
        QString message;
        if (!parseLine(trimmed, &step, &message)) {
            if (error)
                *error = {i + 1, message};
            return false;
        }
        out.append(step);
    }
    *steps = out;
    return true;
}

} // namespace app
