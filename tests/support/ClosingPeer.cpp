/*
 * Runs a loopback HTTP server. accept gives each socket a heap Connection (its number, how many
 * requests it served, and the bytes not yet parsed) that is kept in a socket property and freed
 * when the socket is destroyed. serve appends whatever arrives and answers every complete request
 * in order, recording each one in m_requests. Paths go through apiPath when registered and when
 * looked up, so they compare with a request's path without its query. The settings that pointAt
 * changed are restored in the destructor.
 */
#include "support/ClosingPeer.h"

#include "support/HttpHead.h"

#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>

namespace support {

namespace {

// What a connection has read and not yet served, and what it served.
struct Connection {
    int number = 0;
    int served = 0;
    QByteArray pending;
};

// Name of the dynamic property under which each socket carries its Connection pointer.
const char* kConnection = "closingPeerConnection";

} // namespace

ClosingPeer::ClosingPeer()
    : m_server(new QTcpServer(this)) {
    // Listens on port 0 by default, so the system picks a free port, which url reads back.
    m_server->listen(QHostAddress::LocalHost);
    connect(m_server, &QTcpServer::newConnection, this, &ClosingPeer::accept);
}

ClosingPeer::~ClosingPeer() {
    m_settings.restore();
    // The sockets are children and are destroyed only after this body runs. Cutting their links to
    // this object first keeps a late readyRead from calling serve on a peer that is half
    // destroyed.
    for (QTcpSocket* socket : findChildren<QTcpSocket*>())
        socket->disconnect(this);
}

QString ClosingPeer::url(const QString& path) const {
    return loopbackUrl(m_server->serverPort(), path);
}

void ClosingPeer::useAsApiServer() {
    m_settings.pointAt(url(), {{QStringLiteral("uploadUrl"), url(QStringLiteral("upload"))}});
}

void ClosingPeer::hangUpOn(const QString& path) {
    m_hangUps.insert(apiPath(path));
}

void ClosingPeer::answer(const QString& path, const QByteArray& body) {
    m_answers.insert(apiPath(path), body);
}

void ClosingPeer::answerEnvelope(const QString& path, const QJsonValue& data) {
    answer(path, QJsonDocument(QJsonObject{{"code", "0"}, {"message", QString()}, {"data", data}})
                     .toJson(QJsonDocument::Compact));
}

QList<ClosingPeer::Request> ClosingPeer::requestsTo(const QString& path) const {
    QList<Request> out;
    for (const Request& request : m_requests)
        if (request.path == apiPath(path))
            out.append(request);
    return out;
}

void ClosingPeer::accept() {
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        // Without it every kept-alive answer waits for the client's delayed acknowledgement.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto* connection = new Connection;
        // Connections are numbered from 1 in accept order, and m_connections is also what
        // connections() reports.
        connection->number = ++m_connections;
        socket->setProperty(kConnection, QVariant::fromValue(static_cast<void*>(connection)));
        // The Connection goes with its socket, whether the socket leaves by deleteLater on
        // disconnect or as a child of the peer.
        connect(socket, &QObject::destroyed, socket, [connection] { delete connection; });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void ClosingPeer::serve(QTcpSocket* socket) {
    auto* connection = static_cast<Connection*>(socket->property(kConnection).value<void*>());
    connection->pending += socket->readAll();
    for (;;) {
        QByteArray& pending = connection->pending;
        const qsizetype head = headLength(pending);
        // headLength is negative until the blank line that ends the head has arrived. The bytes
        // then wait in pending for the next readyRead.
        if (head < 0)
            return;
        // A head with no Content-Length is taken to have an empty body.
        const qsizetype length = contentLength(pending.left(head)).value_or(0);
        if (pending.size() < head + length)
            return; // the rest of the body is still on its way
        // For example, "POST /api/x?a=1 HTTP/1.1" gives method "POST" and path "/api/x".
        const QList<QByteArray> requestLine =
            pending.left(pending.indexOf('\n')).trimmed().split(' ');
        Request request;
        request.method = requestLine.value(0);
        request.path = QString::fromUtf8(requestLine.value(1).split('?').value(0));
        request.body = pending.mid(head, length);
        request.connection = connection->number;
        // Post-increment, so the first request on a connection sees 0 and is not reused, while the
        // second sees 1 and is.
        request.reused = connection->served++ > 0;
        // The request is removed before the answer is written, so a second pipelined request read
        // in the same chunk is served by the next turn of the loop.
        pending.remove(0, head + length);
        m_requests.append(request);

        // The request is already recorded, so it counts even though it gets no answer. Any bytes
        // still pending on this connection go unanswered.
        if (m_hangUps.contains(request.path)) {
            socket->disconnectFromHost();
            return;
        }
        const QByteArray body =
            m_answers.value(request.path, R"({"code":"0","message":"","data":null})");
        // The Content-Length lets the client find where each answer ends on the kept-alive
        // connection.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: keep-alive\r\n\r\n" +
                      body);
    }
}

} // namespace support
