#include "app/ScreenshotFile.h"

#include <QFile>
#include <QImage>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <future>
#include <thread>
#include <vector>

namespace app {

namespace {

// Rows per band below which another thread costs more than it saves.
constexpr int kMinimumBandRows = 64;

void appendBigEndian(QByteArray& out, quint32 value) {
    const quint32 big = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&big), sizeof big);
}

void appendChunk(QByteArray& out, const char* type, const QByteArray& data) {
    appendBigEndian(out, quint32(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    const auto* typed = reinterpret_cast<const Bytef*>(out.constData() + start);
    appendBigEndian(out, quint32(crc32_z(crc32_z(0, nullptr, 0), typed, size_t(data.size() + 4))));
}

struct Band {
    QByteArray deflated;
    uLong adler = 1;
    qsizetype rawBytes = 0;
    bool ok = false;
};

// One band of rows, each behind its "no filter" byte, as raw deflate data that ends on a byte
// boundary (a sync flush), so that the bands can be laid end to end as one stream; the last band
// ends the stream.
Band deflateBand(const QImage& rows, int first, int end, bool last) {
    Band band;
    z_stream stream{};
    if (deflateInit2(&stream, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return band;
    const qsizetype rowBytes = qsizetype(rows.width()) * (rows.depth() / 8);
    band.rawBytes = (rowBytes + 1) * (end - first);
    band.deflated.resize(qsizetype(deflateBound(&stream, uLong(band.rawBytes))) + 64);
    stream.next_out = reinterpret_cast<Bytef*>(band.deflated.data());
    stream.avail_out = uInt(band.deflated.size());
    Bytef noFilter = 0;
    bool ok = true;
    for (int y = first; y < end && ok; ++y) {
        const auto* row = rows.constScanLine(y);
        band.adler = adler32_z(band.adler, &noFilter, 1);
        band.adler = adler32_z(band.adler, row, size_t(rowBytes));
        stream.next_in = &noFilter;
        stream.avail_in = 1;
        ok = deflate(&stream, Z_NO_FLUSH) == Z_OK;
        stream.next_in = const_cast<Bytef*>(row);
        stream.avail_in = uInt(rowBytes);
        ok = ok && deflate(&stream, Z_NO_FLUSH) == Z_OK && stream.avail_in == 0;
    }
    const int ending = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    band.ok = ok && (last ? ending == Z_STREAM_END : ending == Z_OK);
    band.deflated.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return band;
}

// The compressed rows of one zlib stream, cut into bands deflated side by side, the way parallel
// gzip works: each band is compressed without the others' history, which costs a little size.
QByteArray deflateRows(const QImage& rows, QString* error) {
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const int bands = std::clamp(rows.height() / kMinimumBandRows, 1, std::min(cores, 8));
    std::vector<std::future<Band>> work;
    for (int i = 0; i < bands; ++i) {
        const int first = rows.height() * i / bands;
        const int end = rows.height() * (i + 1) / bands;
        const bool last = i == bands - 1;
        work.push_back(std::async(i == 0 ? std::launch::deferred : std::launch::async,
                                  [&rows, first, end, last] {
                                      return deflateBand(rows, first, end, last);
                                  }));
    }
    QByteArray stream("\x78\x01", 2); // deflate with a 32 KB window, fastest level
    uLong adler = 1;
    bool ok = true;
    for (auto& piece : work) {
        const Band band = piece.get();
        ok = ok && band.ok;
        stream.append(band.deflated);
        adler = adler32_combine(adler, band.adler, z_off_t(band.rawBytes));
    }
    if (!ok) {
        *error = QStringLiteral("the picture could not be encoded");
        return {};
    }
    appendBigEndian(stream, quint32(adler));
    return stream;
}

// A PNG of the rows (RGB or RGBA, 8 bits a channel), unfiltered.
QByteArray encode(const QImage& rows, bool alpha, QString* error) {
    const QByteArray compressed = deflateRows(rows, error);
    if (compressed.isEmpty())
        return {};
    QByteArray header;
    appendBigEndian(header, quint32(rows.width()));
    appendBigEndian(header, quint32(rows.height()));
    // Bit depth 8; colour type RGB (2) or RGBA (6); deflate; adaptive filtering; no interlace.
    header.append(char(8)).append(char(alpha ? 6 : 2)).append(3, char(0));
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.reserve(compressed.size() + 64);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", {});
    return png;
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
