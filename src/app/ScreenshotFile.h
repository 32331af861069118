#pragma once

#include <QString>

class QImage;

namespace app {

// Writes a screenshot as a PNG built for speed: rows unfiltered, compressed at zlib's fastest level
// in bands on several threads at once. A screen of pictures then costs about a millisecond instead
// of the ten that Qt's writer spends trying every row filter; the file is larger, which a
// screenshot can afford.
bool writeScreenshot(const QImage& image, const QString& path, QString* error = nullptr);

} // namespace app
