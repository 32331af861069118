/*
 * Streams a GET answer into a QSaveFile, so the file at path is replaced only when the whole body
 * was written and committed. The readyRead handler writes the bytes of a 2xx answer as they
 * arrive. settle's success handler writes what is left and commits. The failure and drop handlers
 * cancel the save, so the target stays as it was.
 */
#include "kit/network/HttpErrors.h"
#include "kit/network/HttpTransport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

#include <memory>

namespace kit {

void HttpTransport::download(QObject* owner, const QString& url, const QString& path,
                             Progress progress, Saved success, Failure failure,
                             Dropped dropped) const {
    // The file is opened before any request is made; an empty or unwritable path fails through
    // failLater with status 0, and nothing is sent.
    auto file = std::make_shared<QSaveFile>(path);
    if (path.isEmpty() || !file->open(QIODevice::WriteOnly)) {
        failLater(owner, "GET", QUrl(url),
                  makeHttpError(HttpError::CannotWriteToFile,
                                QStringLiteral("The file could not be written."), {}, 0),
                  std::move(failure));
        return;
    }
    QNetworkReply* reply = sharedManager()->get(request(QUrl(url, QUrl::StrictMode)));
    // Only a successful answer's bytes go into the file; a failure's body stays for its error.
    auto written = std::make_shared<bool>(true);
    // Each chunk is checked against the status and the size refusal; once written turns false, the
    // download ends as CannotWriteToFile even when the request itself succeeded.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, file, written] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status < 200 || status > 299 || reply->property(kResponseTooLargeProperty).toBool())
            return;
        // A write may take only part of the bytes (a full disk) without reporting an error.
        const QByteArray bytes = reply->readAll();
        if (file->write(bytes) != bytes.size())
            *written = false;
    });
    if (progress)
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, progress);
    settle(
        reply, owner, "GET",
        [file, written, path, success, failure](const HttpOperation& operation,
                                                const QByteArray& rest) {
            // Any bytes that readyRead left unread arrive here, as the body that settle read from
            // the reply.
            if (!rest.isEmpty() && file->write(rest) != rest.size())
                *written = false;
            if (!*written || !file->commit()) {
                if (failure)
                    failure(operation,
                            makeHttpError(HttpError::CannotWriteToFile,
                                          QStringLiteral("The file could not be written."), {},
                                          operation.statusCode));
                return;
            }
            if (success)
                success(operation, path);
        },
        [file, failure](const HttpOperation& operation, const HttpError& error) {
            // Committing after cancelWriting discards the temporary file and leaves the target
            // untouched.
            file->cancelWriting();
            file->commit();
            if (failure)
                failure(operation, error);
        },
        [file, dropped] {
            file->cancelWriting();
            file->commit();
            if (dropped)
                dropped();
        });
}

} // namespace kit
