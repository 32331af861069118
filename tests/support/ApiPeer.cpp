/*
 * Runs a cpp-httplib server on a loopback port in a background thread and routes every GET and
 * POST through State::serve. serve copies the request into a Qt-typed Request, records it and
 * looks up a handler by exact path. Handlers and recorded requests share one mutex, since serve
 * runs on server threads while tests register handlers and read requests from their own thread.
 * The constructor blocks until the server is listening. The destructor restores settings, wakes
 * delayed replies through the stopping flag, then stops and joins the server.
 */
#include "support/ApiPeer.h"

#include "kit/network/HttpTransport.h"
#include "support/ServerSettings.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace support {

struct ApiPeer::State {
    // cpp-httplib listens with a queue of 5: on a loaded machine a burst of connections would
    // see SYNs dropped and sent again a second later. Listening again resizes the queue.
    class Server : public httplib::Server {
    public:
        // Reads the base class's protected listening socket, which only a subclass can reach;
        // until a bind succeeds it is INVALID_SOCKET and the call is skipped.
        void widenBacklog() {
            if (svr_sock_ != INVALID_SOCKET)
                ::listen(svr_sock_, 512);
        }
    } server;
    std::thread thread;
    int port = 0;
    // mutable so that the const requests() can lock it.
    mutable std::mutex mutex;
    // Set only by the destructor, under mutex; stopped wakes delayed replies so shutdown does not
    // wait out their delay.
    std::condition_variable stopped;
    bool stopping = false;
    // Keyed by the full path from apiPath, the same form serve looks up with req.path.
    QMap<QString, Handler> handlers;
    // Every request in arrival order, including those answered with 404.
    std::vector<Request> requests;
    ServerSettings settings;

    void serve(const httplib::Request& req, httplib::Response& res) {
        Request r;
        r.method = QString::fromStdString(req.method);
        r.path = QString::fromStdString(req.path);
        r.target = QString::fromStdString(req.target);
        r.body = QByteArray::fromStdString(req.body);
        for (const auto& [key, value] : req.params)
            r.form.insert(QString::fromStdString(key), QString::fromStdString(value));
        // Multipart parts: a text part by its value, a file part by its file name.
        for (const auto& [key, part] : req.files)
            r.parts.push_back({QString::fromStdString(key), QString::fromStdString(part.filename),
                               QString::fromStdString(part.content_type),
                               QByteArray::fromStdString(part.content)});
        // Second pass over the same parts; for a name used by several parts, form keeps only the
        // last one inserted, while parts keeps them all.
        for (const auto& [key, part] : req.files)
            r.form.insert(
                QString::fromStdString(key),
                QString::fromStdString(part.filename.empty() ? part.content : part.filename));
        // Names are lower-cased so tests can look headers up in one case, whatever casing the
        // client sent.
        for (const auto& [key, value] : req.headers)
            r.headers.insert(QString::fromStdString(key).toLower(), QString::fromStdString(value));
        Handler handler;
        {
            // The request is recorded and the handler copied under the lock, then the handler runs
            // unlocked, so it can call on() or requests() without deadlocking on this mutex, and a
            // slow handler does not block other connections.
            std::lock_guard lock(mutex);
            requests.push_back(r);
            handler = handlers.value(r.path);
        }
        Reply reply;
        if (handler) {
            reply = handler(r);
        } else {
            reply.status = 404;
            reply.body = "no such path";
            reply.contentType = "text/plain";
        }
        // A negative delay is capped at 60000 ms and 0.25 becomes 250 ms; the wait ends early once
        // stopping is set.
        if (reply.delaySeconds != 0) {
            std::unique_lock lock(mutex);
            const auto until = std::chrono::steady_clock::now() +
                               std::chrono::milliseconds(reply.delaySeconds < 0
                                                             ? 60000
                                                             : qint64(reply.delaySeconds * 1000));
            stopped.wait_until(lock, until, [this] { return stopping; });
        }
        res.status = reply.status;
        if (reply.dropConnection) {
            // Promise more than is sent, then stop: the client sees the connection go mid-answer.
            const std::string part = reply.body.toStdString();
            // The declared length is the body size plus 1000, so a 20-byte body is announced as
            // 1020 bytes; the provider writes the body on its first call only.
            res.set_content_provider(part.size() + 1000, reply.contentType.toStdString(),
                                     [part](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0)
                                             sink.write(part.data(), part.size());
                                         return false; // ends the connection
                                     });
            return;
        }
        res.set_content(reply.body.toStdString(), reply.contentType.toStdString());
    }
};

ApiPeer::ApiPeer()
    : d(std::make_unique<State>()) {
    // Captures this; it stays valid because the destructor stops and joins the server thread
    // before d is freed.
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        d->serve(req, res);
    };
    // The pattern ".*" matches every path, so routing is done by serve's own map, not by httplib.
    d->server.Get(".*", handler);
    d->server.Post(".*", handler);
    d->server.set_keep_alive_max_count(100);
    // An idle kept-alive connection would otherwise hold the server's shutdown for seconds.
    d->server.set_keep_alive_timeout(1);
    // Without it every kept-alive answer waits for the client's delayed acknowledgement.
    d->server.set_tcp_nodelay(true);
    // Binds an ephemeral port on loopback only, on the constructing thread, so port() is known
    // before the constructor returns.
    d->port = d->server.bind_to_any_port("127.0.0.1");
    d->server.widenBacklog();
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
    // stop() reaches only a server that is already listening.
    while (!d->server.is_running())
        std::this_thread::yield();
}

ApiPeer::~ApiPeer() {
    // The app's kept-alive connections would otherwise hold the server's shutdown for seconds.
    kit::HttpTransport::sharedManager()->clearConnectionCache();
    // Settings changed by useAsApiServer are put back before the server goes.
    d->settings.restore();
    {
        // Set under the lock so that a waiting serve cannot miss it between checking its predicate
        // and going to sleep.
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->stopped.notify_all();
    // Stopping after the wake-up lets delayed replies finish; join then waits for
    // listen_after_bind to return.
    d->server.stop();
    d->thread.join();
}

int ApiPeer::port() const {
    return d->port;
}

QString ApiPeer::url(const QString& path) const {
    return loopbackUrl(d->port, path);
}

QString ApiPeer::apiBase() const {
    return url(apiPath({}));
}

void ApiPeer::useAsApiServer() {
    d->settings.pointAt(url());
}

// apiPath is applied here and in requestsTo, so relative and full paths meet in one key; a second
// registration for the same path replaces the first.
void ApiPeer::on(const QString& path, Handler handler) {
    std::lock_guard lock(d->mutex);
    d->handlers.insert(apiPath(path), std::move(handler));
}

void ApiPeer::replyEnvelope(const QString& path, const QJsonValue& data, const QJsonValue& code,
                            const QString& message) {
    QJsonObject body{{QStringLiteral("code"), code},
                     {QStringLiteral("message"), message},
                     {QStringLiteral("data"), data}};
    replyJson(path, body);
}

void ApiPeer::replyJson(const QString& path, const QJsonObject& body, int status) {
    // Serialised once; every matching request gets the same bytes and status with the default JSON
    // content type.
    const QByteArray bytes = QJsonDocument(body).toJson(QJsonDocument::Compact);
    on(path, [bytes, status](const Request&) {
        Reply reply;
        reply.status = status;
        reply.body = bytes;
        return reply;
    });
}

// Returns a copy, so callers can iterate while server threads keep appending.
std::vector<ApiPeer::Request> ApiPeer::requests() const {
    std::lock_guard lock(d->mutex);
    return d->requests;
}

std::vector<ApiPeer::Request> ApiPeer::requestsTo(const QString& path) const {
    std::vector<Request> out;
    // Filters that copy, so the loop itself needs no lock.
    for (const Request& r : requests())
        if (r.path == apiPath(path))
            out.push_back(r);
    return out;
}

// Registered handlers stay; only the record of requests is emptied.
void ApiPeer::clearRequests() {
    std::lock_guard lock(d->mutex);
    d->requests.clear();
}

} // namespace support
