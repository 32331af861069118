#pragma once

#include "ConnectionLoop.h"

#include <httplib.h>

#include <atomic>
#include <memory>

namespace sandbox {

// cpp-httplib's request parsing and routing with a connection loop of our own. Stock
// cpp-httplib gives each kept-alive connection a worker thread for as long as it stays open,
// so a few dozen quiet connections starve every new one, and a stop waits for them to time out.
// Here connections wait for their requests in a ConnectionLoop, every answer leaves with
// TCP_NODELAY in one send, and a kept-alive connection is never closed after a fixed number of
// requests.
class HttpServer : public httplib::Server {
public:
    struct Limits {
        ConnectionLoop::Limits connections;
        int backlog = 512; // connections the kernel queues before they are accepted
    };

    HttpServer();
    explicit HttpServer(const Limits& limits);
    ~HttpServer() override;

    // Binds like bind_to_port / bind_to_any_port, with the listen queue of the limits.
    int bindToAnyPort(const std::string& host);
    bool bindToPort(const std::string& host, int port);
    // Stops accepting, closes quiet connections and ends the reading of the ones being
    // answered; their answers still go out. listen_after_bind() returns soon after.
    void stopServing();
    size_t waitingConnectionCount() const { return m_loop.waitingCount(); }

private:
    bool process_and_close_socket(socket_t sock) override;
    void widenBacklog();

    int m_backlog;
    std::atomic<bool> m_stopping{false};
    ConnectionLoop m_loop;
};

} // namespace sandbox
