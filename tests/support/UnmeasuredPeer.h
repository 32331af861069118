#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QTcpServer;

namespace support {

// A loopback server that answers every request with one body of an HTTP/1.0 kind: no length and
// no chunks, ended by closing the connection, so a client learns its size only as it arrives.
class UnmeasuredPeer : public QObject {
    Q_OBJECT
public:
    explicit UnmeasuredPeer(QByteArray body);

    QString url(const QString& path = {}) const; // http://127.0.0.1:port/ + path

private:
    void accept();

    QTcpServer* m_server = nullptr;
    QByteArray m_body;
};

} // namespace support
