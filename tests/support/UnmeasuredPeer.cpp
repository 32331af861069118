/*
 * Serves one fixed body to each request once its header has come, with no length, and then closes
 * the connection. Each socket lives under the peer until its client side goes, when it is deleted.
 */
#include "support/UnmeasuredPeer.h"

#include "support/ServerSettings.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace support {

UnmeasuredPeer::UnmeasuredPeer(QByteArray body)
    : m_server(new QTcpServer(this))
    , m_body(std::move(body)) {
    m_server->listen(QHostAddress::LocalHost);
    connect(m_server, &QTcpServer::newConnection, this, &UnmeasuredPeer::accept);
}

QString UnmeasuredPeer::url(const QString& path) const {
    // The loopback URL is built by the shared helper, so it has the same form as the other test
    // servers' URLs.
    return loopbackUrl(m_server->serverPort(), path);
}

void UnmeasuredPeer::accept() {
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // A request counts as complete only when a chunk read from the socket holds the blank
            // line that ends its headers. The property stops a later such chunk on the same socket
            // from writing the body a second time.
            if (!socket->readAll().contains("\r\n\r\n") || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                          "Connection: close\r\n\r\n");
            socket->write(m_body);
            // Closing after the body is the only way the client learns that the body has ended,
            // since no length or chunk sizes were sent.
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

} // namespace support
