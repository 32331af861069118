// A mutator that knows JSON: half of libFuzzer's mutations change one value of one part of an
// input as a whole (drop it, empty a list, swap a text for a number, copy a value elsewhere, add a
// key seen elsewhere), so answers stay readable and the readers get past their parsing; the other
// half are libFuzzer's own byte mutations. Inputs that hold no JSON get only those.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <cstdint>
#include <cstring>
#include <random>

// Supplied by libFuzzer; the byte-level mutation used whenever the JSON path yields nothing.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using Random = std::minstd_rand;

// Separates the parts of one input. mutateJson splits on it and joins with it again, so every part
// it does not pick comes back byte for byte.
const QByteArray kCut = QByteArrayLiteral("\n~~~~\n");

// Counts every value in the tree, containers included, in the same preorder that collect and
// rewrite use. For example, {"a":[1,2]} gives 1 (object) + 1 (array) + 2 (items) = 4.
int count(const QJsonValue& value) {
    int n = 1;
    if (value.isArray())
        for (const QJsonValue& item : value.toArray())
            n += count(item);
    else if (value.isObject())
        for (const QJsonValue& item : value.toObject())
            n += count(item);
    return n;
}

// Gathers, in preorder, every value (the root too) and every object key. Duplicates are kept, so
// keys and values that occur often are picked more often.
void collect(const QJsonValue& value, QStringList* keys, QList<QJsonValue>* values) {
    values->append(value);
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            collect(item, keys, values);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            keys->append(it.key());
            collect(it.value(), keys, values);
        }
    }
}

// Changes exactly one value of a tree. target is the preorder index of the value to change, and
// rewrite counts it down as it visits values. keys and values come from collect and feed the
// insert and copy mutations.
struct Mutation {
    Random& random;
    int target;
    QStringList keys;
    QList<QJsonValue> values;

    // n must be positive. Every call site has a non-empty list or a fixed count here, and values
    // always holds at least the root.
    int pick(int n) { return int(random() % unsigned(n)); }

    // The chosen value's replacement; undefined takes it out of its list or object.
    QJsonValue changed(const QJsonValue& value, bool isRoot) {
        // Half the time an array gets one of three list-level changes: emptied, one random item
        // duplicated at the end, or cut down to its first item.
        if (value.isArray() && pick(2)) {
            QJsonArray array = value.toArray();
            switch (pick(3)) {
            case 0:
                return QJsonArray();
            case 1:
                if (!array.isEmpty())
                    array.append(array.at(pick(int(array.size()))));
                return array;
            default:
                return array.isEmpty() ? array : QJsonArray{array.first()};
            }
        }
        // Half the time an object gains a key seen anywhere in the document, with a value taken
        // from anywhere. If the key already exists, its value is overwritten.
        if (value.isObject() && pick(2) && !keys.isEmpty()) {
            QJsonObject object = value.toObject();
            object.insert(keys.at(pick(int(keys.size()))), values.at(pick(int(values.size()))));
            return object;
        }
        // One in three strings that parse as a number turn into that number. For example, "12.5"
        // becomes 12.5; text that does not parse falls through.
        if (value.isString() && pick(3) == 0) {
            bool ok = false;
            const double number = value.toString().toDouble(&ok);
            if (ok)
                return number;
        }
        // One in three numbers turn into text with 17 significant digits, so the text parses back
        // to the same double.
        if (value.isDouble() && pick(3) == 0)
            return QString::number(value.toDouble(), 'g', 17);
        static const QJsonValue replacements[] = {
            QJsonValue(QJsonValue::Null),
            true,
            false,
            0,
            -1,
            1e308,
            qint64(9007199254740993),
            QStringLiteral(""),
            QStringLiteral("0"),
            QStringLiteral("1"),
            QStringLiteral("-300"),
            QStringLiteral("nan"),
            QJsonArray(),
            QJsonObject(),
        };
        const int choices = int(std::size(replacements));
        // The table has 14 entries, so pick(16) yields 0–13 for a table entry, 14 for a copy of
        // any value in the document, and 15 for removal.
        const int choice = pick(choices + 2);
        if (choice < choices)
            return replacements[choice];
        if (choice == choices && !values.isEmpty())
            return values.at(pick(int(values.size())));
        // The root has no parent to drop it from, so it comes back unchanged instead of undefined.
        return isRoot ? value : QJsonValue(QJsonValue::Undefined);
    }

    // Rebuilds the tree, decrementing target on each value in preorder, so the value reached at
    // zero is the one changed. Tracing {"a":[1,2]} with target 2: the root (2→1), then the array
    // (1→0), then the item 1 is changed. Once target goes negative, the rest is copied without
    // recursing.
    QJsonValue rewrite(const QJsonValue& value, bool isRoot = false) {
        if (target-- == 0)
            return changed(value, isRoot);
        if (value.isArray()) {
            QJsonArray out;
            for (const QJsonValue& item : value.toArray()) {
                const QJsonValue next = target >= 0 ? rewrite(item) : item;
                // Undefined is how changed asks for removal, so it is left out rather than
                // appended.
                if (!next.isUndefined())
                    out.append(next);
            }
            return out;
        }
        if (value.isObject()) {
            QJsonObject out;
            const QJsonObject object = value.toObject();
            for (auto it = object.begin(); it != object.end(); ++it) {
                const QJsonValue next = target >= 0 ? rewrite(it.value()) : it.value();
                if (!next.isUndefined())
                    out.insert(it.key(), next);
            }
            return out;
        }
        return value;
    }
};

// One value of one JSON part changed; empty when the chosen part holds no JSON.
QByteArray mutateJson(const QByteArray& input, Random& random) {
    QList<QByteArray> parts;
    // Cuts the input at each separator. For example, "A\n~~~~\nB" gives ["A","B"], an input
    // without one gives a single part, and a trailing separator gives an empty last part.
    for (qsizetype from = 0;;) {
        const qsizetype cut = input.indexOf(kCut, from);
        parts.append(input.mid(from, cut < 0 ? -1 : cut - from));
        if (cut < 0)
            break;
        from = cut + kCut.size();
    }
    const int index = int(random() % unsigned(parts.size()));
    QByteArray head;
    QByteArray body = parts.at(index);
    // A part that starts with "status " keeps its first line as a header and only the rest is
    // parsed. Without a newline there is no body, so the JSON path gives up.
    if (body.startsWith("status ")) {
        const qsizetype newline = body.indexOf('\n');
        if (newline < 0)
            return {};
        head = body.left(newline + 1);
        body = body.mid(newline + 1);
    }
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isNull())
        return {};
    const QJsonValue root =
        document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    // target is drawn uniformly over count(root), so each value, root included, is equally likely
    // to be changed.
    Mutation mutation{random, int(random() % unsigned(count(root))), {}, {}};
    collect(root, &mutation.keys, &mutation.values);
    const QJsonValue changed = mutation.rewrite(root, true);
    // If the root was changed into a scalar, no document can hold it. The result is null and the
    // caller falls back to byte mutation.
    const QJsonDocument out = changed.isObject()  ? QJsonDocument(changed.toObject())
                              : changed.isArray() ? QJsonDocument(changed.toArray())
                                                  : QJsonDocument();
    if (out.isNull())
        return {};
    // The chosen part is written back compactly, so its original whitespace is lost; the other
    // parts keep theirs.
    parts[index] = head + out.toJson(QJsonDocument::Compact);
    return parts.join(kCut);
}

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    // Every choice below draws from this one generator, so a given seed always reproduces the same
    // mutation.
    Random random(seed);
    if (random() % 2 == 0) {
        const QByteArray mutated = mutateJson(
            QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)), random);
        // An empty result or one larger than maxSize falls through to the byte mutator instead of
        // being truncated.
        if (!mutated.isEmpty() && size_t(mutated.size()) <= maxSize) {
            std::memcpy(data, mutated.constData(), size_t(mutated.size()));
            return size_t(mutated.size());
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}
