#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace support {

// A real HTTP server on 127.0.0.1 that answers by path and records every request, so tests drive
// the whole road from a screen to the socket and back.
class ApiPeer {
public:
    struct Request {
        QString method;
        QString path;   // without the query
        QString target; // path and query as sent
        // Form body fields (POST), query fields (GET) or multipart parts (a file part by its
        // file name).
        QMap<QString, QString> form;
        QMap<QString, QString> headers; // lower-case names
        // Every multipart part by name in ascending order; parts of one name as they were sent.
        struct Part {
            QString name;
            QString fileName;
            QString contentType;
            QByteArray content;
        };
        std::vector<Part> parts;
        QByteArray body;
    };
    struct Reply {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        // Seconds the server waits before answering; negative: it never answers.
        double delaySeconds = 0;
        bool dropConnection = false;
    };
    using Handler = std::function<Reply(const Request&)>;

    ApiPeer();
    ~ApiPeer();
    ApiPeer(const ApiPeer&) = delete;
    ApiPeer& operator=(const ApiPeer&) = delete;

    int port() const;
    QString url(const QString& path = {}) const; // http://127.0.0.1:port/ + path
    // Points the app's API base URL at this peer ("/qvb-api/1.1.1/") and reports the network
    // reachable; the settings as they were come back when the peer goes.
    QString apiBase() const;
    void useAsApiServer();

    // Answers a path (a full path, or one relative to the API base) by a handler.
    void on(const QString& path, Handler handler);
    // Answers with a JSON envelope {"code": code, "message": message, "data": data}.
    void replyEnvelope(const QString& path, const QJsonValue& data,
                       const QJsonValue& code = QStringLiteral("0"), const QString& message = {});
    void replyJson(const QString& path, const QJsonObject& body, int status = 200);

    std::vector<Request> requests() const;
    std::vector<Request> requestsTo(const QString& path) const;
    void clearRequests();

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace support
