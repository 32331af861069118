#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace support {

// A loopback server that reads every request and never answers, so a test sees the client give
// up: closedByClient() counts the connections the client closed.
class SilentPeer : public QObject {
    Q_OBJECT
public:
    SilentPeer();
    ~SilentPeer() override;

    QString url(const QString& path = {}) const; // http://127.0.0.1:port/ + path
    int connections() const { return m_connections; }
    int closedByClient() const { return m_closedByClient; }
    // Every byte received, requests of all connections one after another.
    QByteArray received() const { return m_received; }

private:
    void accept();

    QTcpServer* m_server = nullptr;
    int m_connections = 0;
    int m_closedByClient = 0;
    QByteArray m_received;
};

} // namespace support
