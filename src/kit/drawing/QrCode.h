#pragma once

#include <QImage>
#include <QString>

namespace kit {

// QR codes of texts, drawn as black modules on white without a quiet zone (the code is shown on
// a white card that gives it one).
class QrCode {
public:
    // The code of text's UTF-8 bytes at error-correction level M, width x width pixels, scaled
    // without smoothing so the modules stay sharp. A null image when width is not positive or the
    // text cannot be encoded (empty, or too long for any QR version).
    static QImage image(const QString& text, int width);
    // The module matrix as libqrencode makes it, one pixel per module.
    static QImage modules(const QString& text);
};

} // namespace kit
