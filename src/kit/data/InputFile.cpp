/*
 * Reads a file named from outside up to a byte bound, then checks that the bytes hold a JSON
 * object. readJsonObject chains read() and jsonObject() with the same error pointer, so the reason
 * reported is that of the first step that fails.
 */
#include "kit/data/InputFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QLocale>

namespace kit {

bool InputFile::read(const QString& path, qint64 mostBytes, QByteArray* bytes, QString* error) {
    QFile file(path);
    QString reason;
    if (file.open(QIODevice::ReadOnly)) {
        // One byte more than allowed tells a file at the bound from one beyond it.
        QByteArray read = file.read(mostBytes + 1);
        if (read.size() > mostBytes)
            reason = QStringLiteral("it holds more than %1")
                         .arg(QLocale::c().formattedDataSize(mostBytes, 0,
                                                             QLocale::DataSizeTraditionalFormat));
        else if (file.error() == QFileDevice::NoError)
            *bytes = std::move(read);
    }
    // An open or read failure takes the device's own message, unless the size reason is already
    // set.
    if (reason.isEmpty() && file.error() != QFileDevice::NoError)
        reason = file.errorString();
    if (error && !reason.isEmpty())
        *error = reason;
    // Success means no reason was found; error is written only on failure.
    return reason.isEmpty();
}

std::optional<QJsonObject> InputFile::jsonObject(const QByteArray& bytes, QString* error) {
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (doc.isObject())
        return doc.object();
    // A JSON list gets a reason of its own; any other content is described by the parser's message
    // and the byte offset where it stopped.
    if (error)
        *error = doc.isArray()
                     ? QStringLiteral("it holds a JSON list where a JSON object is wanted")
                     : QStringLiteral("it holds no JSON: %1 at byte %2")
                           .arg(parseError.errorString())
                           .arg(parseError.offset);
    return std::nullopt;
}

std::optional<QJsonObject> InputFile::readJsonObject(const QString& path, qint64 mostBytes,
                                                     QString* error) {
    QByteArray bytes;
    if (!read(path, mostBytes, &bytes, error))
        return std::nullopt;
    return jsonObject(bytes, error);
}

} // namespace kit
