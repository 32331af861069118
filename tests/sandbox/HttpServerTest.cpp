#include "HttpServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A client connection that is kept open between requests, so a test sees exactly which socket
// the server answers on (cpp-httplib's client would silently reconnect).
class RawConnection {
public:
    explicit RawConnection(int port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RawConnection() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool send(const std::string& bytes) {
        return m_fd >= 0 &&
               ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    // One whole answer (head and body), or empty when the connection ended first.
    std::string answer() {
        for (;;) {
            const size_t end = m_buffer.find("\r\n\r\n");
            if (end != std::string::npos) {
                const size_t at = m_buffer.find("Content-Length: ");
                const size_t length =
                    at != std::string::npos && at < end ? std::stoul(m_buffer.substr(at + 16)) : 0;
                if (m_buffer.size() >= end + 4 + length) {
                    std::string whole = m_buffer.substr(0, end + 4 + length);
                    m_buffer.erase(0, end + 4 + length);
                    return whole;
                }
            }
            if (!receive())
                return {};
        }
    }
    // True when the server closed the connection (or reset it, never having accepted it).
    bool ended() {
        while (receive()) {
        }
        return m_closed;
    }

private:
    bool receive() {
        pollfd p{m_fd, POLLIN, 0};
        if (m_fd < 0 || ::poll(&p, 1, 10000) <= 0)
            return false;
        char chunk[4096];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n <= 0) {
            m_closed = true; // an end or a reset
            return false;
        }
        m_buffer.append(chunk, size_t(n));
        return true;
    }

    int m_fd = -1;
    std::string m_buffer;
    bool m_closed = false;
};

std::string get(const std::string& path) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

class HttpServerTest : public ::testing::Test {
protected:
    void start(sandbox::HttpServer::Limits limits) {
        server = std::make_unique<sandbox::HttpServer>(limits);
        server->Get(R"(/echo/(\w+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("echo " + std::string(req.matches[1]), "text/plain");
        });
        port = server->bindToAnyPort("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server->listen_after_bind(); });
        while (!server->is_running())
            std::this_thread::yield();
    }
    void TearDown() override {
        if (server)
            server->stopServing();
        if (thread.joinable())
            thread.join();
    }

    std::unique_ptr<sandbox::HttpServer> server;
    std::thread thread;
    int port = 0;
};

bool answered(const std::string& answer, const std::string& body) {
    return answer.rfind("HTTP/1.1 200", 0) == 0 && answer.size() >= body.size() &&
           answer.compare(answer.size() - body.size(), body.size(), body) == 0;
}

TEST_F(HttpServerTest, QuietConnectionsDoNotHoldTheWorkers) {
    sandbox::HttpServer::Limits limits;
    limits.connections.initialWorkers = 1;
    limits.connections.mostWorkers = 2;
    start(limits);
    // Far more kept-alive connections than workers, each answered once and then quiet.
    std::vector<std::unique_ptr<RawConnection>> quiet;
    for (int i = 0; i < 20; ++i) {
        quiet.push_back(std::make_unique<RawConnection>(port));
        ASSERT_TRUE(quiet.back()->send(get("/echo/first")));
        ASSERT_TRUE(answered(quiet.back()->answer(), "echo first")) << i;
    }
    RawConnection fresh(port);
    ASSERT_TRUE(fresh.send(get("/echo/fresh")));
    EXPECT_TRUE(answered(fresh.answer(), "echo fresh"));
    // None of the quiet ones was closed to make room.
    for (auto& c : quiet) {
        ASSERT_TRUE(c->send(get("/echo/again")));
        EXPECT_TRUE(answered(c->answer(), "echo again"));
    }
}

TEST_F(HttpServerTest, KeptAliveConnectionAnswersEveryRequest) {
    start({});
    RawConnection c(port);
    // More requests than stock cpp-httplib allows on one connection; then two sent at once.
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(c.send(get("/echo/n" + std::to_string(i))));
        const std::string answer = c.answer();
        EXPECT_TRUE(answered(answer, "echo n" + std::to_string(i))) << answer;
        EXPECT_EQ(answer.find("Connection: close"), std::string::npos) << i;
    }
    ASSERT_TRUE(c.send(get("/echo/one") + get("/echo/two")));
    EXPECT_TRUE(answered(c.answer(), "echo one"));
    EXPECT_TRUE(answered(c.answer(), "echo two"));

    ASSERT_TRUE(c.send("GET /echo/last HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
    EXPECT_TRUE(answered(c.answer(), "echo last"));
    EXPECT_TRUE(c.ended());
}

TEST_F(HttpServerTest, StopClosesQuietConnections) {
    start({});
    RawConnection quiet(port);
    ASSERT_TRUE(quiet.send(get("/echo/hello")));
    ASSERT_TRUE(answered(quiet.answer(), "echo hello"));
    RawConnection silent(port); // connected, never sent a byte
    server->stopServing();
    thread.join();
    EXPECT_TRUE(quiet.ended());
    EXPECT_TRUE(silent.ended());
}

TEST_F(HttpServerTest, QuietConnectionsBeyondTheMostAreClosedOldestFirst) {
    sandbox::HttpServer::Limits limits;
    limits.connections.mostIdle = 2;
    start(limits);
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (int i = 0; i < 3; ++i) {
        connections.push_back(std::make_unique<RawConnection>(port));
        ASSERT_TRUE(connections.back()->send(get("/echo/x")));
        ASSERT_TRUE(answered(connections.back()->answer(), "echo x")) << i;
    }
    EXPECT_TRUE(connections[0]->ended());
    for (int i : {1, 2}) {
        RawConnection* c = connections[size_t(i)].get();
        ASSERT_TRUE(c->send(get("/echo/y")));
        EXPECT_TRUE(answered(c->answer(), "echo y"));
    }
}

// A connection's worker puts it back among the quiet ones only after its answer has gone out,
// so the client may have moved on to other connections first: the one quiet the longest is still
// the one closed, even when it is the one coming back.
TEST(ConnectionLoopTest, TheLongestQuietIsClosedEvenWhenItComesBackLast) {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    int heldSocket = -1;
    sandbox::ConnectionLoop::Limits limits;
    limits.mostIdle = 2;
    sandbox::ConnectionLoop loop(
        [&](sandbox::SocketStream& stream) {
            char request[16];
            if (stream.read(request, sizeof request) <= 0)
                return false;
            stream.write("ok", 2);
            if (!stream.flush())
                return false;
            std::unique_lock lock(mutex);
            if (stream.socket() == heldSocket)
                opened.wait_for(lock, std::chrono::minutes(1), [&] { return open; });
            return true;
        },
        limits);
    // Each client's end of a connection, the loop's end handed to the loop.
    auto connect = [&](bool held) {
        int ends[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        if (held) {
            std::lock_guard lock(mutex);
            heldSocket = ends[1];
        }
        loop.add(std::make_unique<sandbox::SocketStream>(ends[1], 5000, 5000));
        return ends[0];
    };
    auto ask = [](int fd) {
        char answer[2];
        return ::send(fd, "x", 1, MSG_NOSIGNAL) == 1 &&
               ::recv(fd, answer, sizeof answer, MSG_WAITALL) == 2;
    };
    const int first = connect(true);
    ASSERT_TRUE(ask(first)); // its worker now holds it after the answer
    const int second = connect(false);
    ASSERT_TRUE(ask(second));
    const int third = connect(false);
    ASSERT_TRUE(ask(third));
    // Both others back among the quiet ones (a minute is the failsafe).
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (loop.waitingCount() < 2 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
    ASSERT_EQ(loop.waitingCount(), 2u);
    {
        std::lock_guard lock(mutex);
        open = true;
    }
    opened.notify_all();

    pollfd p{first, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 20000), 1);
    char byte;
    EXPECT_EQ(::recv(first, &byte, 1, 0), 0); // closed by the loop
    EXPECT_TRUE(ask(second));
    EXPECT_TRUE(ask(third));
    loop.stop();
    for (int fd : {first, second, third})
        ::close(fd);
}

TEST(HttpServerStopTest, AStopBeforeTheServerListensStillEndsIt) {
    sandbox::HttpServer server;
    const int port = server.bindToAnyPort("127.0.0.1");
    ASSERT_GT(port, 0);
    server.stopServing();
    // The listening thread gets going only now; it must return rather than serve for ever.
    std::promise<void> returned;
    std::future<void> done = returned.get_future();
    std::thread listening([&] {
        server.listen_after_bind();
        returned.set_value();
    });
    // Twenty seconds is the failsafe; past it the server listens, and a stop now ends it.
    const bool ended = done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!ended)
        server.stop();
    listening.join();
    EXPECT_TRUE(ended);
}

} // namespace
