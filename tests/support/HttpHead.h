#pragma once

#include <QByteArray>

#include <optional>

namespace support {

// The length of an HTTP head ending in "\r\n\r\n" (those four bytes included), or -1 while it is
// not whole.
qsizetype headLength(const QByteArray& bytes);
// The body length a head declares in its Content-Length, or none when it declares none.
std::optional<qsizetype> contentLength(const QByteArray& head);

} // namespace support
