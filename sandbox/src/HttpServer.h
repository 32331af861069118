#pragma once

#include "ConnectionLoop.h"

#include <httplib.h>

#include <atomic>
#include <memory>

namespace sandbox {

// cpp-httplib's request parsing and routing with a connection loop of our own. Stock
// cpp-httplib gives each connection a worker thread that waits on every read, so a few dozen
// quiet or slow clients starve every new one, and a stop waits for them to time out; it also
// reads a line or a list of headers of any length, believes either of two framings, and keeps
// reading after a request it could not read. Here a ConnectionLoop reads each request whole
// within limits and a deadline before cpp-httplib sees it, every answer leaves with TCP_NODELAY
// in one send, a kept-alive connection is never closed after a fixed number of requests, and
// after a 400 the connection is closed. Its port is its own: no SO_REUSEPORT, so a second server
// cannot bind it and silently take half of the clients.
class HttpServer : public httplib::Server {
public:
    struct Limits {
        // Its request limits set cpp-httplib's payload limit too.
        ConnectionLoop::Limits connections;
        int backlog = 512; // connections the kernel queues before they are accepted
    };

    HttpServer();
    explicit HttpServer(const Limits& limits);
    ~HttpServer() override;

    // Binds like bind_to_port / bind_to_any_port, with the listen queue of the limits.
    int bindToAnyPort(const std::string& host);
    bool bindToPort(const std::string& host, int port);
    // Stops accepting and closes the waiting connections; answers being made still go out.
    // listen_after_bind() returns soon after.
    void stopServing();
    size_t waitingConnectionCount() const { return m_loop.waitingCount(); }
    // The bytes of requests and answers its connections hold now.
    size_t heldBytes() const { return m_loop.heldBytes(); }

private:
    bool process_and_close_socket(socket_t sock) override;
    void widenBacklog();

    int m_backlog;
    std::atomic<bool> m_stopping{false};
    ConnectionLoop m_loop;
};

} // namespace sandbox
