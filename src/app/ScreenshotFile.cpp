#include "app/ScreenshotFile.h"

#include <QFile>
#include <QImage>

#include <png.h>

#include <csetjmp>

namespace app {

namespace {

void appendToBuffer(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<QByteArray*>(png_get_io_ptr(png));
    bytes->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

void flushNothing(png_structp) {}

// libpng reports a failure by jumping back to the setjmp of the call that asked.
QByteArray encode(const QImage& rows, bool alpha, QString* error) {
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        *error = QStringLiteral("out of memory");
        return {};
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *error = QStringLiteral("the picture could not be encoded");
        return {};
    }
    bytes.reserve(rows.sizeInBytes() / 2);
    png_set_write_fn(png, &bytes, appendToBuffer, flushNothing);
    png_set_IHDR(png, info, png_uint_32(rows.width()), png_uint_32(rows.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    for (int y = 0; y < rows.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(rows.constScanLine(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

} // namespace

bool writeScreenshot(const QImage& image, const QString& path, QString* error) {
    QString ignored;
    QString& why = error ? *error : ignored;
    if (image.isNull()) {
        why = QStringLiteral("there is no picture to write");
        return false;
    }
    // An opaque window is written without the alpha channel it never uses.
    const bool alpha = image.hasAlphaChannel();
    const QImage rows =
        image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const QByteArray bytes = encode(rows, alpha, &why);
    if (bytes.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        why = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        why = file.errorString();
        file.remove(); // half a picture is no picture
        return false;
    }
    return true;
}

} // namespace app
