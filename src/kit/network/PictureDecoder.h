#pragma once

#include <QByteArray>
#include <QImage>

namespace kit {

// Decodes a picture's bytes. PNG and JPEG, nearly all pictures, are named from their first bytes,
// so the reader goes straight to that decoder instead of asking every image-format plugin whether
// it knows the bytes (which loads them all); anything else is recognised by its content. A null
// image when the bytes are no picture. Safe on any thread.
QImage decodePicture(const QByteArray& bytes);

} // namespace kit
