/*
 * Implements the request layer. Each HttpTransport carries headers and a timeout and builds
 * QNetworkRequests from them. It sends GET, form POST, multipart, raw and file uploads through one
 * manager shared by the process. Every send path ends in settle, which caps the answer's size and
 * binds the reply to an owner, so at most one of success, failure or dropped runs per reply.
 * Non-repeatable POST bodies go through SentOnceBody, so Qt cannot send them twice. The default
 * timeout is read when a transport is built; the size limit is read at each check.
 */
#include "kit/network/HttpTransport.h"

#include "kit/core/Clock.h"
#include "kit/network/FormEncoding.h"
#include "kit/network/HttpErrors.h"
#include "kit/network/NetworkAccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHttpMultiPart>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScreen>
#include <QSysInfo>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

namespace kit {

namespace {

// Seconds; it is copied into each transport when the transport is constructed, so changing it
// leaves existing transports as they were.
double g_defaultTimeout = 30.0;
// 16 MiB (16777216 bytes), read at each check that limitResponseSize makes, so a change also
// applies to replies already running.
qint64 g_maximumResponseSize = qint64(16) * 1024 * 1024;

// A request body that Qt may read once only. Told to keep no copy of its own
// (DoNotBufferUploadDataAttribute), Qt reads the body from here as it sends it, and before it sends
// the request again it starts the body over: that is refused once any of it was read, so the reply
// fails with ContentReSendError instead of reaching the server a second time.
class SentOnceBody : public QIODevice {
public:
    // Opened here because Qt reads a posted device that must already be open.
    explicit SentOnceBody(QByteArray bytes)
        : m_bytes(std::move(bytes)) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        // What is left of the bytes, plus anything QIODevice has already buffered from them.
        return m_bytes.size() - m_position + QIODevice::bytesAvailable();
    }
    // Returns true until the first byte is read, so starting over is allowed only for a body
    // nothing has yet been taken from.
    bool reset() override { return !m_read; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (m_position >= m_bytes.size()) {
            m_read = true;
            return -1; // how a sequential body tells that it ended
        }
        // With 10 bytes, position 8 and maxSize 4096, this copies 2; the next call finds position
        // 10 and ends the body.
        const qint64 count = std::min(maxSize, m_bytes.size() - m_position);
        if (count <= 0)
            return 0;
        m_read = true;
        std::memcpy(data, m_bytes.constData() + m_position, size_t(count));
        m_position += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_position = 0;
    bool m_read = false;
};

// Read from the system once: a request layer that builds a transport per request must not ask
// the OS and the screen again each time.
const QMap<QString, QString>& defaultHeaders() {
    // Built on first use; each transport copies the map and edits its own copy through setValue.
    static const QMap<QString, QString> headers{
        {QStringLiteral("Accept-Language"), HttpTransport::defaultAcceptLanguage()},
        {QStringLiteral("User-Agent"), HttpTransport::defaultUserAgent()},
    };
    return headers;
}

} // namespace

HttpTransport::HttpTransport()
    : m_headers(defaultHeaders())
    , m_timeout(g_defaultTimeout) {}

void HttpTransport::setValue(const QString& value, const QString& headerField) {
    // A null string removes the header; an empty but non-null string sends the header with an
    // empty value.
    if (value.isNull())
        m_headers.remove(headerField);
    else
        m_headers.insert(headerField, value);
}

QString HttpTransport::valueForHeader(const QString& headerField) const {
    return m_headers.value(headerField);
}

double HttpTransport::defaultTimeoutInterval() {
    return g_defaultTimeout;
}

void HttpTransport::setDefaultTimeoutInterval(double seconds) {
    g_defaultTimeout = seconds;
}

qint64 HttpTransport::maximumResponseSize() {
    return g_maximumResponseSize;
}

void HttpTransport::setMaximumResponseSize(qint64 bytes) {
    g_maximumResponseSize = bytes;
}

void HttpTransport::limitResponseSize(QNetworkReply* reply) {
    // The property makes this idempotent, so the header check and a later progress report refuse
    // and abort only once.
    const auto refuse = [reply] {
        if (reply->property(kResponseTooLargeProperty).toBool())
            return;
        reply->setProperty(kResponseTooLargeProperty, true);
        NetworkAccess::abortIfRunning(reply);
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuse] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A declared Content-Length over the limit refuses the answer before any body arrives,
        // e.g. 20000000 against 16777216.
        if (length.isValid() && length.toLongLong() > g_maximumResponseSize)
            refuse();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [refuse](qint64 received, qint64) {
                         // This covers answers that declare no length or understate it: the count
                         // of bytes actually received is checked too.
                         if (received > g_maximumResponseSize)
                             refuse();
                     });
}

QString HttpTransport::defaultAcceptLanguage() {
    QStringList languages = QLocale::system().uiLanguages();
    if (languages.isEmpty())
        languages << QStringLiteral("en");
    QStringList parts;
    // At most six languages, weighted from 1 down to 0.5; two languages give, for example,
    // "en-US;q=1, en;q=0.9".
    for (int i = 0; i < languages.size() && i < 6; ++i) {
        const double q = 1.0 - 0.1 * i;
        parts << QString::asprintf("%s;q=%0.1g", qUtf8Printable(languages.at(i)), q);
    }
    return parts.join(QStringLiteral(", "));
}

QString HttpTransport::defaultUserAgent() {
    // The scale stays 1 without a GUI application or a primary screen, so a console process can
    // still build the header.
    double scale = 1.0;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* screen = QGuiApplication::primaryScreen())
            scale = screen->devicePixelRatio();
    return QString::asprintf(
        "%s/%s (%s; %s %s; Scale/%0.2f)", qUtf8Printable(QCoreApplication::applicationName()),
        qUtf8Printable(QCoreApplication::applicationVersion()),
        qUtf8Printable(QSysInfo::currentCpuArchitecture()), qUtf8Printable(QSysInfo::productType()),
        qUtf8Printable(QSysInfo::productVersion()), scale);
}

QNetworkAccessManager* HttpTransport::sharedManager() {
    // Created once and parented to the application object; every request of every transport goes
    // through it.
    static QNetworkAccessManager* manager = NetworkAccess::create(QCoreApplication::instance());
    return manager;
}

void HttpTransport::abortRequestsInFlight(QNetworkAccessManager* manager) {
    if (!manager)
        return;
    // The manager's replies are its children; finished ones are skipped and left to their own
    // handlers.
    for (QNetworkReply* reply : manager->findChildren<QNetworkReply*>()) {
        if (!reply->isRunning())
            continue;
        // The callbacks bound to it (bindToOwner) are cut first, so the abort reaches none of them;
        // the manager's own wiring stays, or the abort would not reach the connection.
        QObject::disconnect(reply, &QNetworkReply::finished, reply, nullptr);
        NetworkAccess::abortIfRunning(reply);
        reply->deleteLater();
    }
}

void HttpTransport::GET(QObject* owner, const QString& url, const QVariantMap& parameters,
                        Success success, Failure failure, Dropped dropped) const {
    QString full = url;
    const QByteArray query = queryString(parameters);
    // Joined with "&" when the URL already has a query, so "a?x=1" with {y: 2} becomes
    // "a?x=1&y=2".
    if (!query.isEmpty())
        full += (QUrl(url).hasQuery() ? QLatin1Char('&') : QLatin1Char('?')) +
                QString::fromLatin1(query);
    send(owner, "GET", QUrl(full, QUrl::StrictMode), {}, std::move(success), std::move(failure),
         std::move(dropped));
}

void HttpTransport::POST(QObject* owner, const QString& url, const QVariantMap& parameters,
                         Success success, Failure failure, Dropped dropped) const {
    // The parameters travel as a form-encoded body; the URL is left as given.
    send(owner, "POST", QUrl(url), queryString(parameters), std::move(success), std::move(failure),
         std::move(dropped));
}

void HttpTransport::bindToOwner(QNetworkReply* reply, QObject* owner,
                                std::function<void(QNetworkReply*)> finished, Dropped dropped) {
    // Aborting emits finished at once; the flag keeps that from reaching the caller.
    auto settled = std::make_shared<bool>(false);
    // Whichever comes first, finished or the owner's destruction, sets the flag and wins; the
    // other then returns at once.
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, settled, finished = std::move(finished)] {
                         if (std::exchange(*settled, true))
                             return;
                         reply->deleteLater();
                         if (finished)
                             finished(reply);
                     });
    if (!owner)
        return;
    // The reply is the context: once it is gone, so is this connection.
    QObject::connect(owner, &QObject::destroyed, reply,
                     [reply, settled, dropped = std::move(dropped)] {
                         if (std::exchange(*settled, true))
                             return;
                         // The flag is already set here, so the finished signal emitted by the
                         // abort is ignored and only dropped reports.
                         NetworkAccess::abortIfRunning(reply);
                         reply->deleteLater();
                         if (dropped)
                             dropped();
                     });
}

QNetworkRequest HttpTransport::request(const QUrl& url) const {
    QNetworkRequest request(url);
    for (auto it = m_headers.cbegin(); it != m_headers.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    // Converts seconds to milliseconds, at least 1: a 0.0004 s timeout rounds to 0, which Qt takes
    // as no timeout, and becomes 1 ms.
    request.setTransferTimeout(std::max(1, int(std::lround(m_timeout * 1000.0))));
    // Always fetched from the network, never answered from a cache.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    return request;
}

void HttpTransport::send(QObject* owner, const QByteArray& method, const QUrl& url,
                         const QByteArray& body, Success success, Failure failure,
                         Dropped dropped) const {
    QNetworkRequest request = this->request(url);
    QNetworkReply* reply = nullptr;
    // Only POST carries a body; any other method is sent as a GET.
    if (method == "POST") {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = postBody(request, body);
    } else {
        reply = sharedManager()->get(request);
    }
    settle(reply, owner, method, std::move(success), std::move(failure), std::move(dropped));
}

QNetworkReply* HttpTransport::postBody(QNetworkRequest request, const QByteArray& body) const {
    // A repeatable transport lets Qt keep the body and send it again if the connection has to be
    // retried.
    if (m_repeatable)
        return sharedManager()->post(request, body);
    // Qt reads an unbuffered body as it goes, and needs its length first.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    auto* device = new SentOnceBody(body);
    QNetworkReply* reply = sharedManager()->post(request, device);
    // The body lives as long as the reply that reads it.
    device->setParent(reply);
    return reply;
}

void HttpTransport::settle(QNetworkReply* reply, QObject* owner, const QByteArray& method,
                           Success success, Failure failure, Dropped dropped) {
    // The limit is attached before binding, so a refusal's abort is reported through the same
    // finished handler, as a failure with ResponseTooLarge.
    limitResponseSize(reply);
    bindToOwner(
        reply, owner,
        [method, success = std::move(success), failure = std::move(failure)](QNetworkReply* reply) {
            HttpOperation operation;
            operation.method = method;
            operation.url = reply->request().url();
            operation.statusCode =
                reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // Read once and shared by the error and the success callback; it is empty when the
            // answer was refused for its size.
            operation.responseData = bodyWithinLimit(reply);
            if (const std::optional<HttpError> error = errorOf(reply, operation.responseData)) {
                if (failure)
                    failure(operation, *error);
                return;
            }
            if (success)
                success(operation, operation.responseData);
        },
        std::move(dropped));
}

void HttpTransport::failLater(QObject* owner, const QByteArray& method, const QUrl& url,
                              const HttpError& error, Failure failure) {
    HttpOperation operation;
    operation.method = method;
    operation.url = url;
    // Reported from the event loop after the caller returns, as a network failure would be;
    // without an owner, the application object is the context.
    post(owner ? owner : QCoreApplication::instance(), [operation, error, failure] {
        if (failure)
            failure(operation, error);
    });
}

void HttpTransport::POSTMultipart(QObject* owner, const QString& url, const QVariantMap& parameters,
                                  const QList<FilePart>& files, Success success, Failure failure,
                                  Dropped dropped) const {
    QHttpMultiPart* multiPart = multipartForm(parameters, files);
    // The multipart is parented to the reply, so both are freed together.
    QNetworkReply* reply = sharedManager()->post(request(QUrl(url)), multiPart);
    multiPart->setParent(reply);
    settle(reply, owner, "POST", std::move(success), std::move(failure), std::move(dropped));
}

void HttpTransport::upload(QObject* owner, const QString& url, const QByteArray& data,
                           Progress progress, Success success, Failure failure,
                           Dropped dropped) const {
    QNetworkRequest request = this->request(QUrl(url));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/octet-stream"));
    // Sent through postBody, so a non-repeatable transport streams the data only once.
    QNetworkReply* reply = postBody(request, data);
    if (progress)
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, progress);
    settle(reply, owner, "POST", std::move(success), std::move(failure), std::move(dropped));
}

void HttpTransport::uploadFile(QObject* owner, const QString& url, const QString& path,
                               Progress progress, Success success, Failure failure,
                               Dropped dropped) const {
    auto file = std::make_unique<QFile>(path);
    // Anything but a readable regular file, a directory included, fails as FileDoesNotExist
    // without a request being made.
    if (!QFileInfo(path).isFile() || !file->open(QIODevice::ReadOnly)) {
        failLater(owner, "POST", QUrl(url),
                  makeHttpError(HttpError::FileDoesNotExist,
                                QStringLiteral("The file does not exist."), {}, 0),
                  std::move(failure));
        return;
    }
    QNetworkRequest request = this->request(QUrl(url));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/octet-stream"));
    request.setHeader(QNetworkRequest::ContentLengthHeader, file->size());
    QNetworkReply* reply = sharedManager()->post(request, file.get());
    // Ownership passes from the unique_ptr to the reply only after post has taken the file.
    file.release()->setParent(reply);
    if (progress)
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, progress);
    settle(reply, owner, "POST", std::move(success), std::move(failure), std::move(dropped));
}

} // namespace kit
