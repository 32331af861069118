/*
 * Uploads bytes to cloud storage with one multipart form POST and turns the reply into a Result.
 * putData first checks the upload address, then builds the token, key and file parts and hands the
 * reply to HttpTransport, which limits its size and calls back through the owner. resultOf then
 * reads the status code and the key and hash, or an error. A bad address is reported by a posted
 * call, the same delayed way as a network result.
 */
#include "kit/services/CloudUploadClient.h"

#include "kit/core/Clock.h"
#include "kit/network/HttpErrors.h"
#include "kit/network/HttpTransport.h"
#include "kit/screens/Application.h"

#include <QCoreApplication>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <cmath>

namespace kit {

namespace {

QHttpPart textPart(const QByteArray& name, const QString& value) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QByteArrayLiteral("form-data; name=\"") + name + '"');
    part.setBody(value.toUtf8());
    return part;
}

// A file name inside a quoted header value: no quote, backslash or line break may end it early.
QByteArray quotedFileName(const QString& key) {
    QByteArray name = key.toUtf8();
    // For instance the key a"b\c.png is sent as abc.png. A key made only of such characters falls
    // back to "file".
    name.replace('"', "").replace('\\', "").replace('\r', "").replace('\n', "");
    return name.isEmpty() ? QByteArrayLiteral("file") : name;
}

CloudUploadClient::Result resultOf(QNetworkReply* reply) {
    CloudUploadClient::Result result;
    result.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = bodyWithinLimit(reply);
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    if (const std::optional<HttpError> error = HttpTransport::errorOf(reply, body)) {
        // The storage says why when it can; otherwise the transport does.
        const QString reason = answer.value(QStringLiteral("error")).toString();
        result.error = reason.isEmpty() ? error->description() : reason;
        return result;
    }
    result.key = answer.value(QStringLiteral("key")).toString();
    result.hash = answer.value(QStringLiteral("hash")).toString();
    // An answer without a key still counts as a failure, so ok() is true only when the caller has
    // a key to keep.
    if (result.key.isEmpty())
        result.error = QStringLiteral("The upload answer names no key.");
    return result;
}

} // namespace

CloudUploadClient::CloudUploadClient(QString uploadUrl)
    : m_uploadUrl(std::move(uploadUrl)) {}

QString CloudUploadClient::uploadUrl() const {
    // An address given to the constructor wins. An empty one reads the setting on each call, so a
    // changed setting applies to the next upload.
    return m_uploadUrl.isEmpty() ? Application::setting(QStringLiteral("uploadUrl")) : m_uploadUrl;
}

QByteArray CloudUploadClient::contentTypeFor(const QString& key) {
    // The suffix is the text after the last dot, lowercased: "photo.JPG" gives image/jpeg,
    // "a.b.png" gives image/png. The dot check is needed because section() returns the whole key
    // when there is no dot, so a key named just "png" would otherwise count as a PNG.
    const QString suffix = key.section(QLatin1Char('.'), -1).toLower();
    if (!key.contains(QLatin1Char('.')))
        return QByteArrayLiteral("application/octet-stream");
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return QByteArrayLiteral("image/jpeg");
    if (suffix == QLatin1String("png"))
        return QByteArrayLiteral("image/png");
    return QByteArrayLiteral("application/octet-stream");
}

void CloudUploadClient::putData(QObject* owner, const QByteArray& data, const QString& key,
                                const QString& token, Completion completion) const {
    const QUrl url(uploadUrl());
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        Result result;
        result.error = QStringLiteral("No upload address is set.");
        // Told later, as every other result is.
        post(owner ? owner : QCoreApplication::instance(), [completion, result] {
            if (completion)
                completion(result);
        });
        return;
    }

    auto* multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    multiPart->append(textPart("token", token));
    multiPart->append(textPart("key", key));
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QByteArrayLiteral("form-data; name=\"file\"; filename=\"") +
                       quotedFileName(key) + '"');
    file.setHeader(QNetworkRequest::ContentTypeHeader, contentTypeFor(key));
    file.setBody(data);
    multiPart->append(file);

    QNetworkRequest request(url);
    // Seconds become milliseconds, at least one. 60 gives 60000, while 0.0004 rounds to 0 and is
    // raised to 1, because in Qt a zero transfer timeout means no timeout at all.
    request.setTransferTimeout(std::max(1, int(std::lround(m_timeout * 1000.0))));
    QNetworkReply* reply = HttpTransport::sharedManager()->post(request, multiPart);
    // Parented to the reply, the multipart body lives exactly as long as the reply that still
    // reads from it.
    multiPart->setParent(reply);
    // The answer is read whole: the storage is held to the limit of every other answer.
    HttpTransport::limitResponseSize(reply);
    HttpTransport::bindToOwner(reply, owner, [completion](QNetworkReply* finished) {
        if (completion)
            completion(resultOf(finished));
    });
}

} // namespace kit
