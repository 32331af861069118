#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace kit {

// A file named from outside (the command line, a settings path) is read up to a bound: a device
// such as /dev/zero or a file far larger than any settings file is refused with the reason
// instead of read until memory runs out, or for ever.
class InputFile {
public:
    // Settings, payloads and scripts are a few kilobytes; a megabyte is far more than any needs.
    static constexpr qint64 kMostBytes = 1 << 20;

    // The whole file when it can be read and holds at most mostBytes; else false with the reason.
    static bool read(const QString& path, qint64 mostBytes, QByteArray* bytes, QString* error);
    // The JSON object the bytes hold; else nothing, with what they hold instead.
    static std::optional<QJsonObject> jsonObject(const QByteArray& bytes, QString* error);
    // Both: the JSON object of a file of at most mostBytes.
    static std::optional<QJsonObject> readJsonObject(const QString& path, qint64 mostBytes,
                                                     QString* error);
};

} // namespace kit
