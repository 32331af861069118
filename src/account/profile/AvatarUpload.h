#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>

// How an avatar picture goes to the cloud storage: its object name and its bytes.
class AvatarUpload {
public:
    struct Encoded {
        QByteArray bytes;
        QString extension; // "jpg", or "png" when no JPEG can be made
    };

    // "yyyyMMddHHmmss" of the time, six random digits from 0 to 8, then "." and the extension.
    static QString objectName(const QDateTime& time, const QString& extension);
    // The picture as JPEG at quality 0.4, else as PNG; empty bytes when neither can be made.
    static Encoded encode(const QImage& image);
};
