/*
 * Builds replies that finish on a later turn of the event loop with a stored status and body, or
 * with a transport error. It also counts, across the process, how many replies are still
 * unfinished, so a caller can wait for that count to reach zero. The constructor raises the count
 * and queues deliver(). Each reply lowers it once, through end() or through the destructor, and
 * m_ended keeps it from dropping twice. readData() serves the body from m_offset.
 */
#include "support/CannedReply.h"

#include <QMetaObject>

#include <algorithm>
#include <cstring>

namespace fuzz {

namespace {

// Raised by each constructor, lowered once per reply by end() or by the destructor of a reply that
// never ended.
int g_pending = 0;

// The error Qt's HTTP backend reports with each status outside 2xx.
QNetworkReply::NetworkError errorForStatus(int status) {
    switch (status) {
    case 401:
        return QNetworkReply::AuthenticationRequiredError;
    case 403:
        return QNetworkReply::ContentAccessDenied;
    case 404:
        return QNetworkReply::ContentNotFoundError;
    case 405:
        return QNetworkReply::ContentOperationNotPermittedError;
    case 407:
        return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409:
        return QNetworkReply::ContentConflictError;
    case 410:
        return QNetworkReply::ContentGoneError;
    case 418:
        return QNetworkReply::ProtocolInvalidOperationError;
    case 500:
        return QNetworkReply::InternalServerError;
    case 501:
        return QNetworkReply::OperationNotImplementedError;
    case 503:
        return QNetworkReply::ServiceUnavailableError;
    default:
        break;
    }
    // Statuses not listed fall into ranges: 429 gives UnknownContentError, 502 gives
    // UnknownServerError, and 200 or 302 give NoError.
    if (status >= 400 && status < 500)
        return QNetworkReply::UnknownContentError;
    if (status >= 500)
        return QNetworkReply::UnknownServerError;
    return QNetworkReply::NoError;
}

} // namespace

CannedReply::CannedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request,
                         const CannedAnswer& answer, QObject* parent)
    : QNetworkReply(parent)
    , m_answer(answer) {
    ++g_pending;
    setRequest(request);
    setUrl(request.url());
    setOperation(operation);
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    // Qt's own replies never finish inside get() or post(): the caller connects first.
    QMetaObject::invokeMethod(
        this, [this] { deliver(); }, Qt::QueuedConnection);
}

CannedReply::~CannedReply() {
    if (!m_ended)
        --g_pending;
}

int CannedReply::pending() {
    return g_pending;
}

void CannedReply::deliver() {
    // abort() may already have ended the reply before the queued delivery runs; then nothing is
    // emitted twice.
    if (m_ended)
        return;
    if (m_answer.error != NoError) {
        // The body is dropped so readData() reports end of stream at once and bytesAvailable() is
        // 0.
        m_answer.body.clear();
        setError(m_answer.error, QStringLiteral("canned transport failure"));
        end();
        Q_EMIT errorOccurred(m_answer.error);
        Q_EMIT finished();
        return;
    }
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, m_answer.status);
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, QByteArrayLiteral("Canned"));
    // The length is known before any read, since the whole body is already in hand.
    setHeader(QNetworkRequest::ContentLengthHeader, m_answer.body.size());
    const NetworkError statusError = errorForStatus(m_answer.status);
    if (statusError != NoError)
        setError(statusError, QStringLiteral("canned status %1").arg(m_answer.status));
    // Ending before any signal means slots already see isFinished() and a lowered pending() count;
    // the signals then follow as metadata, data (only if there is a body), error and finished.
    end();
    Q_EMIT metaDataChanged();
    if (!m_answer.body.isEmpty()) {
        Q_EMIT downloadProgress(m_answer.body.size(), m_answer.body.size());
        Q_EMIT readyRead();
    }
    if (statusError != NoError)
        Q_EMIT errorOccurred(statusError);
    Q_EMIT finished();
}

void CannedReply::end() {
    if (m_ended)
        return;
    m_ended = true;
    --g_pending;
    setFinished(true);
}

void CannedReply::abort() {
    if (m_ended)
        return;
    m_answer.body.clear();
    setError(OperationCanceledError, QStringLiteral("Operation canceled"));
    end();
    Q_EMIT errorOccurred(OperationCanceledError);
    Q_EMIT finished();
}

qint64 CannedReply::bytesAvailable() const {
    // The base class's count is added, as QIODevice subclasses must do.
    return m_answer.body.size() - m_offset + QNetworkReply::bytesAvailable();
}

qint64 CannedReply::readData(char* data, qint64 maxSize) {
    const qint64 left = m_answer.body.size() - m_offset;
    // With nothing left, -1 marks the end of the stream once ended, and 0 means more may come;
    // deliver() ends the reply before readyRead, so readers draining it get -1.
    if (left <= 0)
        return m_ended ? -1 : 0;
    // Example: a 10-byte body at offset 4 with maxSize 100 copies 6 bytes and moves the offset to
    // 10.
    const qint64 count = std::min(left, maxSize);
    std::memcpy(data, m_answer.body.constData() + m_offset, size_t(count));
    m_offset += count;
    return count;
}

} // namespace fuzz
