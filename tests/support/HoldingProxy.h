#pragma once

#include "support/ServerSettings.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace support {

// A loopback HTTP proxy in front of a real server (the sandbox) that loses requests of chosen
// paths the ways a phone's connection does: it holds a request before it reaches the server, holds
// the answer after the server has acted, or drops the answer and closes the connection without a
// word. Every other request goes through as it came. Each request gets a connection of its own to
// the server, and its answer tells the app to close its connection too, so a request on its way
// never holds up another.
class HoldingProxy : public QObject {
    Q_OBJECT
public:
    enum class Fault {
        None,
        HoldRequest, // the server sees the request only when it is released
        HoldAnswer,  // the server acts at once; the app gets the answer when it is released
        DropAnswer,  // the server acts; the app's connection closes without an answer
    };

    explicit HoldingProxy(int serverPort);
    ~HoldingProxy() override;

    QString url(const QString& path = {}) const; // http://127.0.0.1:port/ + path

    // What becomes of the requests to a path relative to the API base (or a full path starting
    // with "/") from now on; None lets them through again, without releasing what is held.
    void setFault(const QString& path, Fault fault);
    // Lets the requests and answers held for a path go on, and later ones through.
    void release(const QString& path);

    // Requests or answers of a path held now.
    int held(const QString& path) const;
    // Answers of the server to requests of a path, whatever became of them then.
    int answeredByServer(const QString& path) const;

private:
    struct Exchange;

    void accept();
    void read(QTcpSocket* client);
    void forward(Exchange* exchange);
    void upstreamRead(Exchange* exchange);
    void answered(Exchange* exchange);
    void relay(Exchange* exchange);
    void finish(Exchange* exchange);

    QTcpServer* m_server = nullptr;
    int m_serverPort = 0;
    QHash<QString, Fault> m_faults;
    QHash<QString, int> m_answered;
    QList<Exchange*> m_exchanges;
};

} // namespace support
