#pragma once

#include "support/ServerSettings.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace support {

// A loopback HTTP/1.1 server that hangs up on the requests of chosen paths: it reads such a
// request whole and closes its connection without a word, the moment a flaky network would. Every
// other request gets a JSON answer on a kept-alive connection. It records every request as it
// came, so a test counts how often the client sent one, and on which connection.
class ClosingPeer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QString path; // without the query
        QByteArray body;
        int connection = 0;  // counted from 1, in the order they were accepted
        bool reused = false; // an earlier request came on the same connection
    };

    ClosingPeer();
    ~ClosingPeer() override;

    QString url(const QString& path = {}) const; // http://127.0.0.1:port/ + path
    // Points the app's API base URL, web host and upload address at this peer and reports the
    // network reachable; the settings as they were come back when the peer goes.
    void useAsApiServer();

    // A path relative to the API base, or a full one starting with "/".
    void hangUpOn(const QString& path);
    // The body that answers a path; {"code":"0","message":"","data":null} unless set.
    void answer(const QString& path, const QByteArray& body);
    void answerEnvelope(const QString& path, const QJsonValue& data);

    QList<Request> requests() const { return m_requests; }
    QList<Request> requestsTo(const QString& path) const;
    int connections() const { return m_connections; }

private:
    void accept();
    void serve(QTcpSocket* socket);

    QTcpServer* m_server = nullptr;
    int m_connections = 0;
    QSet<QString> m_hangUps;
    QMap<QString, QByteArray> m_answers;
    QList<Request> m_requests;
    ServerSettings m_settings;
};

} // namespace support
