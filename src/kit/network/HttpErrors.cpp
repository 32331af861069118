/*
 * Builds the transport's HttpError values and classifies a finished reply into one. errorOf checks
 * the size refusal first, then success, and hands everything else to errorFor. errorFor ranks
 * connection failures above the HTTP status. statusDescription and reasonText turn a status into
 * the text of a BadServerResponse.
 */
#include "kit/network/HttpErrors.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace kit {

namespace {

const QString kTooLargeDescription = QStringLiteral("The response exceeds the maximum size.");
const QString kTimedOut = QStringLiteral("The request timed out.");
const QString kCannotConnect = QStringLiteral("Could not connect to the server.");
const QString kConnectionLost = QStringLiteral("The network connection was lost.");

// Known codes get their own phrase, and others fall back by range: 418 gives "client error", 302
// gives "redirected" and 0 gives "unknown".
QString reasonText(int status) {
    switch (status) {
    case 400:
        return QStringLiteral("bad request");
    case 401:
        return QStringLiteral("unauthorized");
    case 402:
        return QStringLiteral("payment required");
    case 403:
        return QStringLiteral("forbidden");
    case 404:
        return QStringLiteral("not found");
    case 405:
        return QStringLiteral("method not allowed");
    case 406:
        return QStringLiteral("unacceptable");
    case 408:
        return QStringLiteral("request timed out");
    case 409:
        return QStringLiteral("conflict");
    case 410:
        return QStringLiteral("no longer exists");
    case 413:
        return QStringLiteral("request too large");
    case 415:
        return QStringLiteral("unsupported media type");
    case 429:
        return QStringLiteral("too many requests");
    case 500:
        return QStringLiteral("internal server error");
    case 501:
        return QStringLiteral("unimplemented");
    case 502:
        return QStringLiteral("bad gateway");
    case 503:
        return QStringLiteral("service unavailable");
    case 504:
        return QStringLiteral("gateway timed out");
    case 505:
        return QStringLiteral("HTTP version not supported");
    default:
        break;
    }
    if (status >= 500 && status < 600)
        return QStringLiteral("server error");
    if (status >= 400)
        return QStringLiteral("client error");
    if (status >= 300)
        return QStringLiteral("redirected");
    if (status >= 100 && status < 200)
        return QStringLiteral("informational");
    return QStringLiteral("unknown");
}

// Connection-level failures come first: a dropped answer may already carry a status line.
HttpError errorFor(QNetworkReply::NetworkError networkError, const QString& errorString,
                   const QByteArray& body, int status) {
    switch (networkError) {
    case QNetworkReply::TimeoutError:
    // The transfer timeout aborts a reply; an owner that goes aborts one too, but then nothing
    // reports it.
    case QNetworkReply::OperationCanceledError:
        return makeHttpError(HttpError::TimedOut, kTimedOut, body, status);
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
        return makeHttpError(HttpError::CannotConnectToHost, kCannotConnect, body, status);
    case QNetworkReply::RemoteHostClosedError:
    // A request that is not repeatable, whose connection closed before the answer began.
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return makeHttpError(HttpError::NetworkConnectionLost, kConnectionLost, body, status);
    default:
        break;
    }
    // Reached for errors outside the switch: a 404 gives BadServerResponse with "Request failed:
    // not found (404)", while a 2xx or missing status keeps Qt's own error text under Unknown.
    if (status != 0 && (status < 200 || status > 299))
        return makeHttpError(HttpError::BadServerResponse, HttpTransport::statusDescription(status),
                             body, status);
    return makeHttpError(HttpError::Unknown, errorString, body, status);
}

} // namespace

// Every error gets the transport's domain and its description under DescriptionKey; callers that
// have no answer pass status 0.
HttpError makeHttpError(int code, const QString& description, const QByteArray& body, int status) {
    HttpError error;
    error.domain = HttpTransport::ErrorDomain;
    error.code = code;
    error.userInfo.insert(HttpError::DescriptionKey, description);
    error.body = body;
    error.statusCode = status;
    return error;
}

QByteArray bodyWithinLimit(QNetworkReply* reply) {
    // A closed reply, or one refused for its size, yields nothing, so no part of an oversized
    // answer is handed on.
    if (!reply->isOpen() || reply->property(kResponseTooLargeProperty).toBool())
        return {};
    return reply->readAll();
}

// Leaves this error unchanged and returns a copy with the key set.
HttpError HttpError::withUserInfo(const QString& key, const QVariant& value) const {
    HttpError copy = *this;
    copy.userInfo.insert(key, value);
    return copy;
}

QString HttpTransport::statusDescription(int statusCode) {
    // For example, 503 gives "Request failed: service unavailable (503)".
    return QStringLiteral("Request failed: %1 (%2)").arg(reasonText(statusCode)).arg(statusCode);
}

std::optional<HttpError> HttpTransport::errorOf(QNetworkReply* reply, const QByteArray& body) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The size refusal takes precedence over every other outcome, because refusing aborts the
    // reply, which errorFor would otherwise report as TimedOut; its error carries no body.
    if (reply->property(kResponseTooLargeProperty).toBool())
        return makeHttpError(HttpError::ResponseTooLarge, kTooLargeDescription, {}, status);
    // Success needs both no network error and a 2xx status, so a 200 whose connection then dropped
    // still fails, as NetworkConnectionLost.
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299)
        return std::nullopt;
    return errorFor(reply->error(), reply->errorString(), body, status);
}

} // namespace kit
