/*
 * A loopback server that accepts each connection, keeps every byte the client sends and never
 * writes back. Counting connections accepted and connections closed from the client's side lets a
 * test check that the client ended each one.
 */
#include "support/SilentPeer.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace support {

SilentPeer::SilentPeer()
    : m_server(new QTcpServer(this)) {
    // No port is given, so the system picks a free one, and url() reads it back from the server.
    m_server->listen(QHostAddress::LocalHost);
    connect(m_server, &QTcpServer::newConnection, this, &SilentPeer::accept);
}

SilentPeer::~SilentPeer() {
    // Closing what is left is not the client's doing.
    for (QTcpSocket* socket : findChildren<QTcpSocket*>())
        socket->disconnect(this);
}

QString SilentPeer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server->serverPort()).arg(path);
}

void SilentPeer::accept() {
    // The loop takes every connection waiting in the server's queue, not just one, on each signal.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        ++m_connections;
        // Parenting the socket to the peer lets the destructor find the sockets still open through
        // findChildren.
        socket->setParent(this);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this,
                [this, socket] { m_received += socket->readAll(); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Only a close from the client's side reaches this, as long as the destructor has not
            // cut the peer off from the socket.
            ++m_closedByClient;
            socket->deleteLater();
        });
    }
}

} // namespace support
