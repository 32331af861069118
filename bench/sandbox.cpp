// Load on the sandbox beside a bare cpp-httplib server that answers the same bytes without doing
// any work: one kept-alive connection, 16 connections, 100 kept-alive connections, a new
// connection while many idle ones stay open, a new connection while 200 clients drip their
// requests a byte at a time, and how long a stop takes with idle connections.
// Those requests are the signed first page of the home list ("mch/highQuality" in 成都 with a
// position), so the sandbox checks the signature, sorts the city and builds the page. Then the
// store: a profile write with 2 accounts and with 50,000 (each signed in), side by side, and
// another user's reads (profile, merchant page) while 80 clients write their profiles.
//
//   bench_sandbox [--seconds S]      (2 seconds per measurement by default)
#include "DemoStore.h"
#include "SandboxServer.h"

#include <QGuiApplication>
#include <QHash>
#include <QUrl>

#include <httplib.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One kept-alive HTTP/1.1 client connection, blocking, as light as a load generator must be.
class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { close(); }

    bool open(int port) {
        close();
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_fd < 0)
            return false;
        const int one = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close();
            return false;
        }
        return true;
    }

    void close() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_buffer.clear();
    }

    bool isOpen() const { return m_fd >= 0; }

    bool send(const std::string& request) {
        for (size_t sent = 0; sent < request.size();) {
            const ssize_t n =
                ::send(m_fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += size_t(n);
        }
        return true;
    }

    // Reads one answer; false on an error, a time-out or a status other than 200. An answer
    // that closes the connection is read whole, and the connection is closed after it.
    bool readAnswer(Clock::time_point deadline) {
        size_t headerEnd;
        while ((headerEnd = m_buffer.find("\r\n\r\n")) == std::string::npos) {
            if (!receive(deadline))
                return false;
        }
        std::string head = m_buffer.substr(0, headerEnd);
        const bool ok = head.compare(0, 12, "HTTP/1.1 200") == 0;
        std::transform(head.begin(), head.end(), head.begin(), ::tolower);
        size_t length = 0;
        if (const size_t at = head.find("\r\ncontent-length:"); at != std::string::npos)
            length = std::stoul(head.substr(at + 17));
        while (m_buffer.size() < headerEnd + 4 + length) {
            if (!receive(deadline))
                return false;
        }
        m_body = m_buffer.substr(headerEnd + 4, length);
        m_buffer.erase(0, headerEnd + 4 + length);
        if (head.find("\r\nconnection: close") != std::string::npos)
            close();
        return ok;
    }

    bool roundTrip(const std::string& request, std::chrono::milliseconds timeout) {
        return send(request) && readAnswer(Clock::now() + timeout);
    }

    const std::string& body() const { return m_body; }

private:
    bool receive(Clock::time_point deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{m_fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0)
            return false;
        char chunk[65536];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        m_buffer.append(chunk, size_t(n));
        return true;
    }

    int m_fd = -1;
    std::string m_buffer;
    std::string m_body;
};

struct Figures {
    double perSecond = 0;
    double median = 0; // seconds
    double p99 = 0;
    double worst = 0;
    int timeouts = 0;
    int failures = 0;
};

// `connections` clients, each sending the next request as soon as its answer is in; client i
// sends the requests of requests[i % size] in turn.
Figures load(int port, const std::vector<std::vector<std::string>>& requests, int connections,
             double seconds) {
    constexpr auto timeout = std::chrono::milliseconds(2000);
    const size_t n = size_t(connections);
    std::vector<std::vector<double>> times(n);
    std::vector<int> timeouts(n, 0), failures(n, 0);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    const auto end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (int i = 0; i < connections; ++i) {
        threads.emplace_back([&, i] {
            Connection c;
            const std::vector<std::string>& mine = requests[size_t(i) % requests.size()];
            size_t next = 0;
            while (!go)
                std::this_thread::yield();
            while (Clock::now() < end) {
                const std::string& request = mine[next++ % mine.size()];
                if (!c.isOpen() && !c.open(port)) {
                    ++failures[size_t(i)];
                    continue;
                }
                const auto t0 = Clock::now();
                const bool ok = c.roundTrip(request, timeout);
                const double took = std::chrono::duration<double>(Clock::now() - t0).count();
                if (ok) {
                    times[size_t(i)].push_back(took);
                } else {
                    ++(took >= 2.0 ? timeouts : failures)[size_t(i)];
                    c.close();
                }
            }
        });
    }
    go = true;
    for (auto& t : threads)
        t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    Figures f;
    std::vector<double> all;
    for (size_t i = 0; i < times.size(); ++i) {
        all.insert(all.end(), times[i].begin(), times[i].end());
        f.timeouts += timeouts[i];
        f.failures += failures[i];
    }
    std::sort(all.begin(), all.end());
    if (!all.empty()) {
        f.perSecond = double(all.size()) / elapsed;
        f.median = all[all.size() / 2];
        f.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
        f.worst = all.back();
    }
    return f;
}

Figures load(int port, const std::string& request, int connections, double seconds) {
    return load(port, std::vector<std::vector<std::string>>{{request}}, connections, seconds);
}

// Opens `count` connections, sends one request on each and reads what is answered within a
// short while: what the app leaves behind when its screens are done, kept-alive and quiet.
void openIdle(int port, const std::string& request, int count,
              std::vector<std::unique_ptr<Connection>>* into) {
    for (int i = 0; i < count; ++i) {
        auto c = std::make_unique<Connection>();
        if (c->open(port) && c->send(request))
            into->push_back(std::move(c));
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(300);
    for (auto& c : *into)
        c->readAnswer(deadline);
}

// With `idle` quiet connections open, the time a new connection takes to get its first answer
// (the worst of a few tries); -1 when there was none within 10 seconds.
double newAmongIdle(int port, const std::string& request, int idle) {
    std::vector<std::unique_ptr<Connection>> quiet;
    openIdle(port, request, idle, &quiet);
    double worst = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const auto t0 = Clock::now();
        Connection fresh;
        if (!fresh.open(port) || !fresh.roundTrip(request, std::chrono::milliseconds(10000)))
            return -1;
        worst = std::max(worst, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return worst;
}

// While `dripping` clients send their requests a byte every 50 ms, the median and the worst time
// five new connections take to get their first answer; -1 when one got none within 10 seconds.
std::pair<double, double> newAmongDripping(int port, const std::string& request, int dripping) {
    // Long enough to be still arriving when the probes are done: padded with header lines.
    std::string slow = "GET /images/default.png HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (int i = 0; i < 40; ++i)
        slow += "X-Drip: " + std::to_string(i) + "\r\n";
    slow += "\r\n";
    std::vector<std::unique_ptr<Connection>> clients;
    for (int i = 0; i < dripping; ++i) {
        auto c = std::make_unique<Connection>();
        if (c->open(port) && c->send(slow.substr(0, 1)))
            clients.push_back(std::move(c));
    }
    std::atomic<bool> done{false};
    std::thread drip([&] {
        for (size_t sent = 1; !done && sent + 1 < slow.size(); ++sent) {
            for (auto& c : clients)
                c->send(slow.substr(sent, 1));
            for (int i = 0; i < 5 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    std::vector<double> took;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const auto t0 = Clock::now();
        Connection fresh;
        if (!fresh.open(port) || !fresh.roundTrip(request, std::chrono::milliseconds(10000)))
            took.push_back(-1);
        else
            took.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    done = true;
    drip.join();
    std::sort(took.begin(), took.end());
    if (took.front() < 0)
        return {-1, -1};
    return {took[took.size() / 2], took.back()};
}

// The plain server: no signature, no data, the same answer already made.
class BareServer {
public:
    explicit BareServer(std::string answer) {
        m_server.Post(".*", [answer](const httplib::Request&, httplib::Response& res) {
            res.set_content(answer, "application/json; charset=utf-8");
        });
        m_server.set_tcp_nodelay(true);
        m_server.set_keep_alive_max_count(1000000);
        // Enough workers for the 100 connections of the largest measurement.
        m_server.new_task_queue = [] { return new httplib::ThreadPool(128); };
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~BareServer() { stop(); }
    void stop() {
        if (!m_thread.joinable())
            return;
        m_server.stop();
        m_thread.join();
    }
    int port() const { return m_port; }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

sandbox::SandboxConfig sandboxConfig() {
    sandbox::SandboxConfig config = sandbox::SandboxConfig::defaults();
    config.port = 0;
    config.logRequests = false;
    return config;
}

// Starts the server, or says why it could not.
bool started(sandbox::SandboxServer& server) {
    QString error;
    if (server.start(&error))
        return true;
    std::fprintf(stderr, "bench_sandbox: %s\n", qPrintable(error));
    return false;
}

std::string signedRequest(const sandbox::SandboxConfig& config, int port, const QString& path,
                          const QHash<QString, QString>& params) {
    QByteArray body;
    for (auto it = params.begin(); it != params.end(); ++it) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(it.value());
    }
    const QString sign = sandbox::SandboxServer::sign(params, config.appKey, config.appSecret);
    std::string request = "POST /qvb-api/1.1.1/" + path.toStdString() + " HTTP/1.1\r\n";
    request += "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    request += "appkey: " + config.appKey.toStdString() + "\r\n";
    request += "sign: " + sign.toStdString() + "\r\n";
    request += "Content-Type: application/x-www-form-urlencoded\r\n";
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    request += body.toStdString();
    return request;
}

std::string signedPageRequest(const sandbox::SandboxConfig& config, int port) {
    return signedRequest(config, port, QStringLiteral("mch/highQuality"),
                         {{"city", QStringLiteral("成都市")},
                          {"latitude", "30.657420"},
                          {"longitude", "104.065840"},
                          {"pageNo", "1"},
                          {"pageSize", "20"}});
}

void printRow(const char* what, const char* side, const Figures& f) {
    std::printf("%-34s %-8s %9.0f/s  median %8.0f us  p99 %8.0f us  worst %8.0f us  "
                "time-outs %d  failures %d\n",
                what, side, f.perSecond, f.median * 1e6, f.p99 * 1e6, f.worst * 1e6, f.timeouts,
                f.failures);
}

void compare(const char* what, int sandboxPort, int barePort, const std::string& request,
             int connections, double seconds) {
    const Figures s = load(sandboxPort, request, connections, seconds);
    const Figures b = load(barePort, request, connections, seconds);
    printRow(what, "sandbox", s);
    printRow(what, "bare", b);
    std::printf("%-34s ratio    requests/s %.2f  median %.2f  p99 %.2f\n", what,
                b.perSecond > 0 ? s.perSecond / b.perSecond : 0,
                b.median > 0 ? s.median / b.median : 0, b.p99 > 0 ? s.p99 / b.p99 : 0);
    std::fflush(stdout);
}

// Two profile writes that change the name back and forth, so that each one is a change.
std::vector<std::string> profileWrites(const sandbox::SandboxConfig& config, int port,
                                       const QString& token) {
    std::vector<std::string> writes;
    for (const QString& name : {QStringLiteral("甲"), QStringLiteral("乙")})
        writes.push_back(signedRequest(config, port, QStringLiteral("user/userInfo/update"),
                                       {{"token", token}, {"realName", name}}));
    return writes;
}

// The store's rows: a profile write on one connection with the two demo accounts, then with
// 50,000 accounts signed in; then, with those, another user's profile and merchant page read on
// one connection each while 80 clients write their own profiles.
int measureStore(double seconds) {
    const sandbox::SandboxConfig config = sandboxConfig();
    sandbox::SandboxServer server(config);
    if (!started(server))
        return 1;
    sandbox::DemoStore& store = server.store();
    QString demoToken;
    {
        std::lock_guard lock(store.mutex());
        demoToken = store.openSession(QStringLiteral("13800138000"));
    }
    const std::vector<std::string> demoWrites = profileWrites(config, server.port(), demoToken);
    Connection probe;
    if (!probe.open(server.port()) ||
        !probe.roundTrip(demoWrites[0], std::chrono::milliseconds(10000)) ||
        probe.body().find("\"code\":\"0\"") == std::string::npos) {
        std::fprintf(stderr, "bench_sandbox: the sandbox did not take a profile write: %s\n",
                     probe.body().c_str());
        return 1;
    }
    probe.close();
    const Figures few = load(server.port(), {demoWrites}, 1, seconds);

    constexpr int accounts = 50000;
    constexpr int writers = 80;
    std::vector<QString> tokens;
    const auto filling = Clock::now();
    {
        std::lock_guard lock(store.mutex());
        for (int i = 0; i < accounts - 2; ++i) {
            const QString phone = QStringLiteral("150%1").arg(i, 8, 10, QLatin1Char('0'));
            store.addUser(phone, store.passwordDigest(QStringLiteral("123456")));
            const QString token = store.openSession(phone);
            if (tokens.size() < writers)
                tokens.push_back(token);
        }
    }
    std::printf("(50,000 accounts made and signed in, one transaction: %.1f s)\n",
                std::chrono::duration<double>(Clock::now() - filling).count());
    const Figures many = load(server.port(), {demoWrites}, 1, seconds);
    printRow("profile write, 2 accounts", "sandbox", few);
    printRow("profile write, 50,000 accounts", "sandbox", many);
    std::printf("%-34s ratio    median %.2f  p99 %.2f  (50,000 against 2; target: at most 2)\n",
                "profile write", few.median > 0 ? many.median / few.median : 0,
                few.p99 > 0 ? many.p99 / few.p99 : 0);
    std::fflush(stdout);

    std::vector<std::vector<std::string>> writes;
    for (const QString& token : tokens)
        writes.push_back(profileWrites(config, server.port(), token));
    const std::string profileRead = signedRequest(
        config, server.port(), QStringLiteral("user/userBaseInfo/get"), {{"token", demoToken}});
    const std::string pageRead = signedPageRequest(config, server.port());
    Figures written, profiles, pages;
    std::thread writing([&] { written = load(server.port(), writes, writers, seconds); });
    std::thread paging([&] { pages = load(server.port(), pageRead, 1, seconds); });
    profiles = load(server.port(), profileRead, 1, seconds);
    writing.join();
    paging.join();
    printRow("80 clients writing profiles", "sandbox", written);
    printRow("  meanwhile another's profile", "sandbox", profiles);
    printRow("  meanwhile a merchant page", "sandbox", pages);
    std::printf("%-34s p99 %.1f ms (profile), %.1f ms (merchant page); target: under 50 ms\n",
                "reads while 80 clients write", profiles.p99 * 1e3, pages.p99 * 1e3);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    double seconds = 2;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::max(0.2, std::atof(argv[i + 1]));
    }

    const sandbox::SandboxConfig config = sandboxConfig();
    sandbox::SandboxServer server(config);
    if (!started(server))
        return 1;
    const std::string request = signedPageRequest(config, server.port());
    Connection probe;
    if (!probe.open(server.port()) || !probe.roundTrip(request, std::chrono::milliseconds(10000)) ||
        probe.body().find("\"code\":\"0\"") == std::string::npos) {
        std::fprintf(stderr, "bench_sandbox: the sandbox did not answer the page: %s\n",
                     probe.body().c_str());
        return 1;
    }
    const std::string answer = probe.body();
    probe.close();
    std::printf("a signed merchant page: %zu bytes of request, %zu bytes of answer\n\n",
                request.size(), answer.size());
    BareServer bare(answer);

    compare("1 kept-alive connection", server.port(), bare.port(), request, 1, seconds);
    compare("16 connections", server.port(), bare.port(), request, 16, seconds);
    compare("100 kept-alive connections", server.port(), bare.port(), request, 100, seconds);

    constexpr int idle = 100;
    const double sandboxNew = newAmongIdle(server.port(), request, idle);
    const double bareNew = newAmongIdle(bare.port(), request, idle);
    std::printf("%-34s sandbox  %8.0f us   bare %8.0f us   (a new connection's first answer, "
                "worst of 5; -1: no answer in 10 s)\n",
                "100 idle connections open", sandboxNew * 1e6, bareNew * 1e6);
    const auto [dripMedian, dripWorst] = newAmongDripping(server.port(), request, 200);
    std::printf("%-34s sandbox  %8.0f us   worst %8.0f us   (a new connection's first answer, "
                "median of 5; -1: none in 10 s)\n",
                "200 clients dripping requests", dripMedian * 1e6, dripWorst * 1e6);
    std::fflush(stdout);

    // A stop must not wait for idle kept-alive connections to time out.
    auto timedStop = [&](auto&& stop) {
        const auto t0 = Clock::now();
        stop();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    std::vector<std::unique_ptr<Connection>> quiet;
    openIdle(server.port(), request, 50, &quiet);
    std::vector<std::unique_ptr<Connection>> quietBare;
    openIdle(bare.port(), request, 50, &quietBare);
    const double sandboxStop = timedStop([&] { server.stop(); });
    const double bareStop = timedStop([&] { bare.stop(); });
    std::printf("%-34s sandbox  %8.0f us   bare %8.0f us\n\n", "stop with 50 idle connections",
                sandboxStop * 1e6, bareStop * 1e6);
    std::fflush(stdout);
    return measureStore(seconds);
}
