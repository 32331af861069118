#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QObject;

namespace kit {

// Puts bytes into the cloud storage under a key of the caller's choosing, with an upload token
// that the API server issued: one multipart POST of "token", "key" and "file" to the upload
// address (the "uploadUrl" setting). The result comes on the main thread. Like a request, an
// upload names its owner: when the owner goes first the upload is aborted and nothing is told.
class CloudUploadClient {
public:
    struct Result {
        bool ok() const { return error.isEmpty(); }
        QString key;   // the stored object's key, as the storage answered it
        QString hash;  // the storage's digest of the bytes
        QString error; // empty on success; otherwise what went wrong, in words
        int statusCode = 0;
    };
    using Completion = std::function<void(const Result&)>;

    // An empty address stands for the "uploadUrl" setting.
    explicit CloudUploadClient(QString uploadUrl = {});

    QString uploadUrl() const;
    double timeoutInterval() const { return m_timeout; }
    void setTimeoutInterval(double seconds) { m_timeout = seconds; }

    void putData(QObject* owner, const QByteArray& data, const QString& key, const QString& token,
                 Completion completion) const;

    // The content type a key's extension stands for.
    static QByteArray contentTypeFor(const QString& key);

private:
    QString m_uploadUrl;
    double m_timeout = 60;
};

} // namespace kit
