/*
 * Parses an XML property list held in memory into nested QVariant values, and gives an invalid
 * QVariant whenever the input strays from the expected shape. A Reader wraps one QXmlStreamReader
 * and only ever moves it forward. document checks the plist wrapper and what follows it, value
 * dispatches on the tag the reader stands on, and dict and array recurse back into value with a
 * growing depth. Each step answers std::nullopt on failure, and that passes straight up, so one
 * bad leaf voids the whole result. read and named load a file or a bundled resource and hand its
 * bytes to fromXml.
 */
#include "kit/data/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QVariantList>
#include <QVariantMap>
#include <QXmlStreamReader>

#include <optional>

namespace kit {

namespace {

// Deep enough for any real list, shallow enough that a hostile file cannot exhaust the stack.
constexpr int maxDepth = 256;

// The stream reader's position is its only state, so each Reader serves a single document call.
class Reader {
public:
    explicit Reader(const QByteArray& xml)
        : m_xml(xml) {}

    // Wants plist as the first element with exactly one value inside it. A missing root, a second
    // value, or text inside plist gives an invalid QVariant.
    QVariant document() {
        if (!nextElement() || m_xml.name() != u"plist")
            return {};
        if (!nextElement())
            return {};
        std::optional<QVariant> root = value(0);
        if (!root)
            return {};
        // Only the closing </plist> may follow the root value.
        if (!nextEnd() || m_xml.name() != u"plist")
            return {};
        // After the closing plist only whitespace, comments and similar may remain; a further
        // element or non-blank text rejects the document, and hasError then catches malformed XML
        // anywhere in the tail.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement() || (m_xml.isCharacters() && !m_xml.isWhitespace()))
                return {};
        }
        if (m_xml.hasError())
            return {};
        return *root;
    }

private:
    // Moves to the next start element, skipping whitespace, comments and the doctype; false at
    // anything else.
    bool nextElement() {
        while (!m_xml.atEnd()) {
            // Comments, the doctype and processing instructions fall to the default case and are
            // skipped. Returning false on an end element leaves the reader standing on it, which
            // is how dict and array recognise their own close.
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace())
                    return false;
                break;
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::Invalid:
                return false;
            default:
                break;
            }
        }
        return false;
    }

    // Moves to the next end element, allowing only whitespace and comments before it.
    bool nextEnd() {
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::EndElement:
                return true;
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace())
                    return false;
                break;
            case QXmlStreamReader::StartElement:
            case QXmlStreamReader::Invalid:
                return false;
            default:
                break;
            }
        }
        return false;
    }

    // The reader stands on a value's start element; on success it stands on its end element.
    std::optional<QVariant> value(int depth) {
        // Each dict or array hands depth + 1 to its items, so nesting deeper than maxDepth fails
        // instead of recursing further.
        if (depth > maxDepth)
            return std::nullopt;
        const QString tag = m_xml.name().toString();
        if (tag == u"dict")
            return dict(depth);
        if (tag == u"array")
            return array(depth);
        // true and false are empty elements. nextEnd moves onto their end tag so the
        // post-condition holds, and it fails if they contain text or a child.
        if (tag == u"true" || tag == u"false") {
            if (!nextEnd())
                return std::nullopt;
            return QVariant(tag == u"true");
        }
        // readElementText leaves the reader on the element's end tag, and by default it raises an
        // error on a child element, so a leaf with children fails here.
        const QString text = m_xml.readElementText();
        if (m_xml.hasError())
            return std::nullopt;
        // Strings keep their text untrimmed, including any surrounding whitespace.
        if (tag == u"string")
            return QVariant(text);
        bool ok = false;
        // A 0x or 0X prefix selects base 16, otherwise base 10: " 0x1F " trims to "0x1F" and reads
        // as 31. "-0x10" goes to base 10 and fails, as does any value outside the qlonglong range.
        if (tag == u"integer") {
            const QString trimmed = text.trimmed();
            qlonglong number = trimmed.startsWith(u"0x", Qt::CaseInsensitive)
                                   ? trimmed.mid(2).toLongLong(&ok, 16)
                                   : trimmed.toLongLong(&ok, 10);
            return ok ? std::optional<QVariant>(QVariant(number)) : std::nullopt;
        }
        if (tag == u"real") {
            const double number = text.trimmed().toDouble(&ok);
            return ok ? std::optional<QVariant>(QVariant(number)) : std::nullopt;
        }
        if (tag == u"date") {
            // An unparsable date fails the whole document; it is not dropped on its own.
            const QDateTime date = QDateTime::fromString(text.trimmed(), Qt::ISODate);
            return date.isValid() ? std::optional<QVariant>(QVariant(date)) : std::nullopt;
        }
        if (tag == u"data") {
            // Base64 text is often wrapped and indented, so spaces, tabs and line breaks are
            // stripped before a strict decode that rejects any other stray character. A character
            // outside Latin-1 becomes '?' and fails the decode.
            QByteArray compact = text.toLatin1();
            compact.replace(' ', "").replace('\n', "").replace('\t', "").replace('\r', "");
            auto decoded =
                QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
            return decoded ? std::optional<QVariant>(QVariant(*decoded)) : std::nullopt;
        }
        // Any other tag is unknown and fails.
        return std::nullopt;
    }

    // Alternates key and value elements until nextElement stops on the closing dict; stopping on
    // anything else, such as text or the end of input, fails. An empty dict comes back as an empty
    // map, and a repeated key keeps the later value.
    std::optional<QVariant> dict(int depth) {
        QVariantMap map;
        while (true) {
            if (!nextElement())
                return m_xml.isEndElement() && m_xml.name() == u"dict"
                           ? std::optional<QVariant>(QVariant(map))
                           : std::nullopt;
            if (m_xml.name() != u"key")
                return std::nullopt;
            // The reader now stands on the key's end tag. The next start element must be the
            // value, so a key followed straight by the closing dict fails.
            const QString key = m_xml.readElementText();
            if (m_xml.hasError() || !nextElement())
                return std::nullopt;
            std::optional<QVariant> item = value(depth + 1);
            if (!item)
                return std::nullopt;
            map.insert(key, *item);
        }
    }

    // Works like dict without the keys; items keep their document order.
    std::optional<QVariant> array(int depth) {
        QVariantList list;
        while (true) {
            if (!nextElement())
                return m_xml.isEndElement() && m_xml.name() == u"array"
                           ? std::optional<QVariant>(QVariant(list))
                           : std::nullopt;
            std::optional<QVariant> item = value(depth + 1);
            if (!item)
                return std::nullopt;
            list.append(*item);
        }
    }

    QXmlStreamReader m_xml;
};

} // namespace

QVariant PropertyList::fromXml(const QByteArray& xml) {
    // A fresh Reader per call, so calls share no state.
    return Reader(xml).document();
}

QVariant PropertyList::read(const QString& path) {
    QFile file(path);
    // A missing or unreadable file yields the same invalid QVariant as a malformed one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromXml(file.readAll());
}

QVariant PropertyList::named(const QString& name) {
    // The name "colors", for example, resolves to ":/plist/colors.plist" in the Qt resource
    // system.
    return read(QStringLiteral(":/plist/%1.plist").arg(name));
}

} // namespace kit
