#include "HttpServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sandbox {

namespace {

// Handing a new connection to the loop takes a moment, so the accepting thread does it itself.
class AcceptedAtOnce : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
};

} // namespace

HttpServer::HttpServer()
    : HttpServer(Limits{}) {}

HttpServer::HttpServer(const Limits& limits)
    : m_backlog(limits.backlog)
    , m_loop(
          [this](RequestStream& stream) {
              bool closeAfter = false;
              const bool ok = process_request(stream, m_stopping, closeAfter, nullptr);
              // A request cpp-httplib could not read leaves no telling where the next one
              // starts.
              return ok && !closeAfter && stream.answerStatus() != 400;
          },
          limits.connections) {
    new_task_queue = [] { return new AcceptedAtOnce; };
    // cpp-httplib would set SO_REUSEPORT: a second server on the same port would then start
    // without a word, and the kernel would split the clients between the two. SO_REUSEADDR only
    // lets a restart take the port while closed connections linger.
    set_socket_options([](socket_t sock) {
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    set_tcp_nodelay(true);
    set_payload_max_length(limits.connections.requests.mostAnyBodyBytes());
    // Only announced in the "Keep-Alive" header: the loop never counts requests.
    set_keep_alive_max_count(1000000);
    set_keep_alive_timeout(
        std::chrono::duration_cast<std::chrono::seconds>(limits.connections.idleTime).count());
}

HttpServer::~HttpServer() {
    stopServing();
}

void HttpServer::widenBacklog() {
    // cpp-httplib listens with a queue of 5: in a burst of new connections the rest would wait
    // a second for their SYN to be sent again. Listening again on a bound socket resizes it.
    if (svr_sock_ != INVALID_SOCKET)
        ::listen(svr_sock_, m_backlog);
}

int HttpServer::bindToAnyPort(const std::string& host) {
    const int port = bind_to_any_port(host);
    widenBacklog();
    return port;
}

bool HttpServer::bindToPort(const std::string& host, int port) {
    const bool ok = bind_to_port(host, port);
    widenBacklog();
    return ok;
}

void HttpServer::stopServing() {
    if (m_stopping.exchange(true))
        return;
    stop();
    // stop() reaches only a server already listening; one whose listening thread has not got
    // there yet finds its socket closed and returns at once, instead of serving for ever.
    const socket_t sock = svr_sock_.exchange(INVALID_SOCKET);
    if (sock != INVALID_SOCKET) {
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
    }
    m_loop.stop();
}

bool HttpServer::process_and_close_socket(socket_t sock) {
    const int one = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    m_loop.add(sock);
    return true;
}

} // namespace sandbox
