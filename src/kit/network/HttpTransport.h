#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QObject;

namespace kit {

// What a finished (or failed) request looked like on the wire.
struct HttpOperation {
    QByteArray method;
    QUrl url;
    int statusCode = 0; // 0 when no answer arrived
    QByteArray responseData;
};

struct HttpError {
    // The user-information keys of an error.
    static inline const QString DescriptionKey = QStringLiteral("NSLocalizedDescription");

    enum Code {
        TimedOut = -1001,
        CannotConnectToHost = -1004,
        NetworkConnectionLost = -1005,
        BadServerResponse = -1011,
        ResponseTooLarge = -1103,
        FileDoesNotExist = -1100,
        CannotWriteToFile = -3003,
        Unknown = -1,
    };

    QString domain;
    int code = Unknown;
    QVariantMap userInfo;
    QByteArray body;    // the answer's body, also for a status outside 200-299
    int statusCode = 0; // 0 when no answer arrived

    QString description() const { return userInfo.value(DescriptionKey).toString(); }
    // The same error with one more user-information entry.
    HttpError withUserInfo(const QString& key, const QVariant& value) const;
};

// Form-encoded GET and POST over the one shared QNetworkAccessManager. A transport is cheap and
// holds only its settings; requests in flight do not need it to stay alive, but they do need
// their owner: a request names the object it answers to (a screen, a view), and when that owner
// is destroyed first the request is aborted and neither callback runs.
class HttpTransport {
public:
    using Success = std::function<void(const HttpOperation&, const QByteArray& body)>;
    using Failure = std::function<void(const HttpOperation&, const HttpError&)>;
    // Runs instead of both when the owner goes before the answer.
    using Dropped = std::function<void()>;
    // Bytes sent or received so far, and the whole (-1 or 0 while unknown).
    using Progress = std::function<void(qint64 done, qint64 total)>;
    // A download's end: the file it wrote.
    using Saved = std::function<void(const HttpOperation&, const QString& path)>;

    // One file part of a multipart form.
    struct FilePart {
        QByteArray name;
        QString fileName;
        QByteArray contentType;
        QByteArray data;
    };

    static inline const QString ErrorDomain = QStringLiteral("kit.HttpTransport");

    HttpTransport();

    void setValue(const QString& value, const QString& headerField);
    QString valueForHeader(const QString& headerField) const;
    const QMap<QString, QString>& requestHeaders() const { return m_headers; }

    double timeoutInterval() const { return m_timeout; }
    void setTimeoutInterval(double seconds) { m_timeout = seconds; }

    // Whether a request may go out again by itself. Qt's HTTP layer sends a request once more when
    // its connection closes after the request went and before the answer began, on a kept-alive
    // connection as on a fresh one, whatever the method: the server may then do it twice. A
    // request that changes state on the server is not repeatable: it is sent once, and such a
    // closed connection fails it as NetworkConnectionLost. POST and upload (bytes) follow this
    // setting; GET, the multipart form, the file upload and the download are always repeatable.
    // True unless set.
    bool isRepeatable() const { return m_repeatable; }
    void setRepeatable(bool repeatable) { m_repeatable = repeatable; }
    // The timeout a new transport starts with (30 seconds).
    static double defaultTimeoutInterval();
    static void setDefaultTimeoutInterval(double seconds);

    // An answer longer than this many bytes is refused, as soon as its length is known or its
    // bytes pass the limit: it fails with ResponseTooLarge and no body. 16 MB unless set.
    static qint64 maximumResponseSize();
    static void setMaximumResponseSize(qint64 bytes);
    // Holds any reply, of any manager, to that limit: it is aborted once its answer is known to
    // be, or grows, longer, and errorOf then reports ResponseTooLarge.
    static void limitResponseSize(QNetworkReply* reply);

    // Both call back on the main thread, exactly one of the two, exactly once, unless the owner
    // is destroyed first. A null owner is the app itself: the answer always comes.
    void GET(QObject* owner, const QString& url, const QVariantMap& parameters, Success success,
             Failure failure, Dropped dropped = {}) const;
    void POST(QObject* owner, const QString& url, const QVariantMap& parameters, Success success,
              Failure failure, Dropped dropped = {}) const;

    // A multipart form: each parameter a text part (in ascending key order), then the files.
    void POSTMultipart(QObject* owner, const QString& url, const QVariantMap& parameters,
                       const QList<FilePart>& files, Success success, Failure failure,
                       Dropped dropped = {}) const;
    // The bytes, or the file at a path (read as it is sent), as the body of a POST; the answer's
    // body comes back raw. A file that cannot be read fails with FileDoesNotExist.
    void upload(QObject* owner, const QString& url, const QByteArray& data, Progress progress,
                Success success, Failure failure, Dropped dropped = {}) const;
    void uploadFile(QObject* owner, const QString& url, const QString& path, Progress progress,
                    Success success, Failure failure, Dropped dropped = {}) const;
    // A GET whose answer goes into the file at path as it arrives: the file appears whole when
    // the answer succeeded, and is left as it was otherwise. The size limit holds here too.
    void download(QObject* owner, const QString& url, const QString& path, Progress progress,
                  Saved success, Failure failure, Dropped dropped = {}) const;

    // Ties any reply of the shared manager to an owner: finished runs once when the reply
    // finishes; when the owner is destroyed first the reply is aborted, finished never runs and
    // dropped does. The reply is deleted later either way.
    static void bindToOwner(QNetworkReply* reply, QObject* owner,
                            std::function<void(QNetworkReply*)> finished, Dropped dropped = {});

    // key=value pairs in ascending key order joined by "&", each side percent-escaped.
    static QByteArray queryString(const QVariantMap& parameters);
    static QByteArray percentEscape(const QString& text);
    // The text a parameter value travels as: texts as they are, numbers in decimal form.
    static QString textForm(const QVariant& value);
    // "Request failed: not found (404)" and the like.
    static QString statusDescription(int statusCode);
    // The error a finished reply reports, or none (a default error) when it succeeded.
    static std::optional<HttpError> errorOf(QNetworkReply* reply, const QByteArray& body);

    // What every transport sends unless told otherwise; a transport takes them as they were
    // when the first one was made.
    static QString defaultAcceptLanguage();
    static QString defaultUserAgent();
    static QNetworkAccessManager* sharedManager();
    // Aborts every request of the manager that still waits for its answer; a request sent here
    // (or bound by bindToOwner) hears nothing more. What the app does as it quits, so nothing
    // answers into a half-torn-down app and no connection is left for the system to close.
    static void abortRequestsInFlight(QNetworkAccessManager* manager = sharedManager());

private:
    QNetworkRequest request(const QUrl& url) const;
    void send(QObject* owner, const QByteArray& method, const QUrl& url, const QByteArray& body,
              Success success, Failure failure, Dropped dropped) const;
    // Watches a sent reply: the size limit, its owner, and the one callback at its end.
    static void settle(QNetworkReply* reply, QObject* owner, const QByteArray& method,
                       Success success, Failure failure, Dropped dropped);
    // Reports a failure found before anything was sent, later, as every answer comes.
    static void failLater(QObject* owner, const QByteArray& method, const QUrl& url,
                          const HttpError& error, Failure failure);

    // Sends a body that Qt may read once only, unless the transport is repeatable.
    QNetworkReply* postBody(QNetworkRequest request, const QByteArray& body) const;

    QMap<QString, QString> m_headers;
    double m_timeout;
    bool m_repeatable = true;
};

} // namespace kit
