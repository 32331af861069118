/*
 * Sits between the app and a server on serverPort, with one request per client connection. read
 * gathers a whole request into an Exchange, and forward sends it, marked Connection: close, on a
 * fresh upstream socket. answered takes the whole answer and then holds it, drops it or relays it.
 * The per-path Fault is fixed when the request arrives and decides whether the request or the
 * answer is held; release clears it and sends held exchanges on. finish removes an exchange and
 * frees it.
 */
#include "support/HoldingProxy.h"

#include "support/HttpHead.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

namespace support {

namespace {

// Property on a client socket that holds the bytes read so far of an unfinished request.
const char* kPending = "holdingProxyPending";

// The head with "Connection: close" in place of any connection header of its own.
QByteArray closingHead(const QByteArray& head) {
    QByteArray out;
    // The head ends with the four bytes CR LF CR LF. They are cut off, and every remaining line is
    // rejoined with CRLF.
    for (const QByteArray& line : head.left(head.size() - 4).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // The first line, the request or status line, is always kept, because out is still empty.
        // Only later header lines named Connection, in any case, are dropped.
        if (!out.isEmpty() && colon > 0 && line.left(colon).trimmed().toLower() == "connection")
            continue;
        out += line.trimmed() + "\r\n";
    }
    return out + "Connection: close\r\n\r\n";
}

} // namespace

struct HoldingProxy::Exchange {
    QPointer<QTcpSocket> client;
    QPointer<QTcpSocket> upstream;
    QString path;
    QByteArray request;
    QByteArray answer;
    Fault fault = Fault::None;
    bool answerWhole = false;
    bool held = false;
};

HoldingProxy::HoldingProxy(int serverPort)
    : m_server(new QTcpServer(this))
    , m_serverPort(serverPort) {
    m_server->listen(QHostAddress::LocalHost);
    connect(m_server, &QTcpServer::newConnection, this, &HoldingProxy::accept);
}

HoldingProxy::~HoldingProxy() {
    for (Exchange* exchange : std::as_const(m_exchanges)) {
        // Each socket's links to this proxy are cut before abort, so the signals the abort raises
        // never reach answered for an exchange that is about to be deleted.
        for (QTcpSocket* socket : {exchange->client.data(), exchange->upstream.data()}) {
            if (socket) {
                socket->disconnect(this);
                socket->abort();
            }
        }
        delete exchange;
    }
}

QString HoldingProxy::url(const QString& path) const {
    return loopbackUrl(m_server->serverPort(), path);
}

void HoldingProxy::setFault(const QString& path, Fault fault) {
    m_faults.insert(apiPath(path), fault);
}

void HoldingProxy::release(const QString& path) {
    const QString full = apiPath(path);
    m_faults.remove(full);
    // Iterates over a copy, because relay removes exchanges from m_exchanges.
    const QList<Exchange*> exchanges = m_exchanges;
    for (Exchange* exchange : exchanges) {
        if (!exchange->held || exchange->path != full)
            continue;
        exchange->held = false;
        // A held request has not reached the server yet, so it is sent now. A held answer is
        // already whole and goes straight to the client.
        if (exchange->fault == Fault::HoldRequest)
            forward(exchange);
        else
            relay(exchange);
    }
}

int HoldingProxy::held(const QString& path) const {
    const QString full = apiPath(path);
    return int(std::count_if(m_exchanges.begin(), m_exchanges.end(),
                             [&](const Exchange* e) { return e->held && e->path == full; }));
}

int HoldingProxy::answeredByServer(const QString& path) const {
    // Gives 0 for a path the server has not answered.
    return m_answered.value(apiPath(path));
}

void HoldingProxy::accept() {
    while (QTcpSocket* client = m_server->nextPendingConnection()) {
        client->setParent(this);
        client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(client, &QTcpSocket::readyRead, this, [this, client] { read(client); });
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    }
}

void HoldingProxy::read(QTcpSocket* client) {
    // Bytes build up in the socket's property until both the head and the body are complete.
    QByteArray pending = client->property(kPending).toByteArray() + client->readAll();
    const qsizetype head = headLength(pending);
    if (head < 0 || pending.size() < head + contentLength(pending.left(head)).value_or(0)) {
        client->setProperty(kPending, pending);
        return;
    }
    client->setProperty(kPending, QByteArray());
    // One request per connection: the answer closes it.
    client->disconnect(this);
    auto* exchange = new Exchange;
    exchange->client = client;
    // The request line ends at the first CR. Its second field, without the query, is the path,
    // compared with paths stored through apiPath.
    const QList<QByteArray> requestLine = pending.left(pending.indexOf('\r')).split(' ');
    exchange->path = QString::fromUtf8(requestLine.value(1).split('?').value(0));
    exchange->request = closingHead(pending.left(head)) + pending.mid(head);
    // The fault in force on arrival stays with the exchange, even if setFault changes it later.
    exchange->fault = m_faults.value(exchange->path, Fault::None);
    m_exchanges.append(exchange);
    if (exchange->fault == Fault::HoldRequest)
        exchange->held = true;
    else
        forward(exchange);
}

void HoldingProxy::forward(Exchange* exchange) {
    auto* upstream = new QTcpSocket(this);
    exchange->upstream = upstream;
    upstream->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(upstream, &QTcpSocket::connected, this,
            [upstream, exchange] { upstream->write(exchange->request); });
    connect(upstream, &QTcpSocket::readyRead, this, [this, exchange] { upstreamRead(exchange); });
    // Either a close or an error ends the answer. answerWhole turns every call to answered after
    // the first into a no-op.
    connect(upstream, &QTcpSocket::disconnected, this, [this, exchange] { answered(exchange); });
    connect(upstream, &QTcpSocket::errorOccurred, this, [this, exchange] { answered(exchange); });
    upstream->connectToHost(QHostAddress::LocalHost, quint16(m_serverPort));
}

void HoldingProxy::upstreamRead(Exchange* exchange) {
    exchange->answer += exchange->upstream->readAll();
    const qsizetype head = headLength(exchange->answer);
    if (head < 0)
        return;
    const std::optional<qsizetype> length = contentLength(exchange->answer.left(head));
    // An answer without Content-Length counts as whole only when the server closes, through the
    // disconnected signal.
    if (length && exchange->answer.size() >= head + *length)
        answered(exchange);
}

void HoldingProxy::answered(Exchange* exchange) {
    if (exchange->answerWhole)
        return;
    exchange->answerWhole = true;
    // The upstream is a QPointer and may already be gone. Any bytes left are read before the
    // abort, and its signals are cut first.
    if (exchange->upstream) {
        exchange->answer += exchange->upstream->readAll();
        exchange->upstream->disconnect(this);
        exchange->upstream->abort();
        exchange->upstream->deleteLater();
    }
    // Counted once per exchange, whenever answered first runs, including for a dropped answer or
    // an upstream error.
    ++m_answered[exchange->path];
    switch (exchange->fault) {
    case Fault::HoldAnswer:
        // The exchange stays in m_exchanges, with the client waiting, until release relays it.
        exchange->held = true;
        return;
    case Fault::DropAnswer:
        if (exchange->client)
            exchange->client->disconnectFromHost();
        finish(exchange);
        return;
    case Fault::None:
    case Fault::HoldRequest:
        relay(exchange);
        return;
    }
}

void HoldingProxy::relay(Exchange* exchange) {
    const qsizetype head = headLength(exchange->answer);
    // An answer with no complete head, as after an upstream error, aborts the client instead.
    if (exchange->client && head >= 0) {
        exchange->client->write(closingHead(exchange->answer.left(head)) +
                                exchange->answer.mid(head));
        // Closes once the written bytes are sent. The client's disconnected signal then deletes
        // its socket through deleteLater.
        exchange->client->disconnectFromHost();
    } else if (exchange->client) {
        exchange->client->abort();
    }
    finish(exchange);
}

void HoldingProxy::finish(Exchange* exchange) {
    m_exchanges.removeOne(exchange);
    delete exchange;
}

} // namespace support
