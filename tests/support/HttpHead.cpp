/*
 * Finds where an HTTP head ends and reads its declared body length by plain byte search, without
 * parsing the head further.
 */
#include "support/HttpHead.h"

#include <QList>

namespace support {

qsizetype headLength(const QByteArray& bytes) {
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    return end < 0 ? -1 : end + 4;
}

std::optional<qsizetype> contentLength(const QByteArray& head) {
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // Header names match whatever their case; a value that is not a number gives 0.
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            return line.mid(colon + 1).trimmed().toLongLong();
    }
    return std::nullopt;
}

} // namespace support
