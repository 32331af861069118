// The memory of the sandbox program under clients that hold what they send or do not read what
// they get: its resident size (from /proc) at rest, at the peak of each load, and once the load
// has gone. Every load is one a client could make on purpose:
//   - 100 clients each send 4 MB of an 8 MB body and wait (plain, then chunked);
//   - 300 clients ask at once for one picture not yet drawn;
//   - 100 clients ask for an 8 MB file and do not read it.
//
//   bench_sandboxmemory [--program PATH]   (default: the qvb-sandbox built beside it)
#include "SandboxServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double residentMb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("VmRSS:\\s+(\\d+) kB"))
                                          .match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toDouble() / 1024 : -1;
}

// The largest resident size seen while it runs, looked at every 5 ms.
class PeakWatch {
public:
    explicit PeakWatch(qint64 pid)
        : m_thread([this, pid] {
            while (!m_done) {
                m_peak = std::max(m_peak.load(), residentMb(pid));
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }) {}
    double stop() {
        m_done = true;
        m_thread.join();
        return m_peak;
    }

private:
    std::atomic<bool> m_done{false};
    std::atomic<double> m_peak{0};
    std::thread m_thread;
};

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval two{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &two, sizeof two);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sendAll(int fd, const char* data, size_t size) {
    for (size_t sent = 0; sent < size;) {
        const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

// What has come back on the socket within `ms`, at most a few bytes.
std::string peek(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    char head[32] = {};
    if (::poll(&p, 1, ms) <= 0)
        return {};
    const ssize_t n = ::recv(fd, head, sizeof head - 1, MSG_DONTWAIT);
    return n > 0 ? std::string(head, size_t(n)) : std::string();
}

void waitQuiet() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
}

void row(const char* what, double before, double peak, double after, const std::string& note) {
    std::printf("%-46s rest %6.0f MB  peak %6.0f MB (+%5.0f)  after %6.0f MB (+%4.0f)  %s\n", what,
                before, peak, peak - before, after, after - before, note.c_str());
    std::fflush(stdout);
}

// 100 clients each send 4 MB of an 8 MB body, then wait; the rows' figures, and how many were
// refused.
void holdingBodies(qint64 pid, int port, bool chunked) {
    const double before = residentMb(pid);
    PeakWatch watch(pid);
    const std::string piece(64 * 1024, 'x');
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    std::string chunk = size + piece + "\r\n";
    std::vector<int> clients;
    int refused = 0, cut = 0;
    for (int i = 0; i < 100; ++i) {
        const int fd = connectTo(port);
        if (fd < 0)
            continue;
        clients.push_back(fd);
        const std::string head =
            std::string("POST /upload HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                        "Content-Type: multipart/form-data; boundary=b\r\n") +
            (chunked ? "Transfer-Encoding: chunked\r\n\r\n" : "Content-Length: 8388608\r\n\r\n");
        bool ok = sendAll(fd, head.data(), head.size());
        for (int k = 0; ok && k < 64; ++k) // 4 MB
            ok = chunked ? sendAll(fd, chunk.data(), chunk.size())
                         : sendAll(fd, piece.data(), piece.size());
        cut += !ok;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (int fd : clients)
        refused += peek(fd, 0).starts_with("HTTP/1.1 503");
    const double peak = watch.stop();
    for (int fd : clients)
        ::close(fd);
    waitQuiet();
    row(chunked ? "100 clients holding 4 MB of 8 MB, chunked" : "100 clients holding 4 MB of 8 MB",
        before, peak, residentMb(pid),
        std::to_string(refused) + " refused with 503, " + std::to_string(cut) +
            " cut off while sending");
}

void onePictureAtOnce(qint64 pid, int port) {
    const double before = residentMb(pid);
    PeakWatch watch(pid);
    std::vector<int> clients;
    for (int i = 0; i < 300; ++i) {
        const int fd = connectTo(port);
        if (fd >= 0)
            clients.push_back(fd);
    }
    const std::string request = "GET /images/mch-CD002-1.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const auto t0 = Clock::now();
    for (int fd : clients)
        sendAll(fd, request.data(), request.size());
    int answered = 0;
    for (int fd : clients)
        answered += peek(fd, 20000).starts_with("HTTP/1.1 200");
    const double took = std::chrono::duration<double>(Clock::now() - t0).count();
    const double peak = watch.stop();
    for (int fd : clients)
        ::close(fd);
    waitQuiet();
    char note[96];
    std::snprintf(note, sizeof note, "%d answered in %.2f s", answered, took);
    row("300 clients asking for one new picture", before, peak, residentMb(pid), note);
}

std::string signedPost(int port, const QString& path) {
    const sandbox::SandboxConfig config = sandbox::SandboxConfig::defaults();
    httplib::Client client("127.0.0.1", port);
    const auto res = client.Post(
        ("/qvb-api/1.1.1/" + path).toStdString().c_str(),
        {{"appkey", config.appKey.toStdString()},
         {"sign", sandbox::SandboxServer::sign({}, config.appKey, config.appSecret).toStdString()}},
        std::string(), "application/x-www-form-urlencoded");
    return res ? res->body : std::string();
}

void fileNotRead(qint64 pid, int port) {
    const QRegularExpressionMatch token =
        QRegularExpression(QStringLiteral("\"data\":\"([^\"]+)\""))
            .match(QString::fromStdString(signedPost(port, QStringLiteral("user/getQiniuToken"))));
    httplib::Client client("127.0.0.1", port);
    const auto uploaded = client.Post(
        "/upload",
        httplib::MultipartFormDataItems{
            {"token", token.captured(1).toStdString(), "", ""},
            {"key", "large.jpg", "", ""},
            {"file", std::string(8 * 1024 * 1024 - 4096, 'j'), "large.jpg", "image/jpeg"}});
    if (!uploaded || uploaded->status != 200) {
        std::printf("the 8 MB file could not be uploaded\n");
        return;
    }
    waitQuiet();
    const double before = residentMb(pid);
    PeakWatch watch(pid);
    std::vector<int> clients;
    const std::string request = "GET /files/large.jpg HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    for (int i = 0; i < 100; ++i) {
        const int fd = connectTo(port);
        if (fd >= 0 && sendAll(fd, request.data(), request.size()))
            clients.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const double peak = watch.stop();
    for (int fd : clients)
        ::close(fd);
    waitQuiet();
    row("100 clients not reading an 8 MB file", before, peak, residentMb(pid),
        std::to_string(clients.size()) + " asked");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString program = QStringLiteral(QVB_SANDBOX);
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--program") == 0)
            program = QString::fromLocal8Bit(argv[i + 1]);
    }
    QTemporaryDir data;
    QProcess sandbox;
    sandbox.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sandbox.start(program, {"--port", "0", "--data", data.path()});
    QByteArray banner;
    const QRegularExpression listening(QStringLiteral("listening on http://[^:]*:(\\d+)"));
    QRegularExpressionMatch match;
    while (!(match = listening.match(QString::fromUtf8(banner))).hasMatch()) {
        if (!sandbox.waitForReadyRead(10000)) {
            std::fprintf(stderr, "bench_sandboxmemory: the sandbox did not start\n");
            return 1;
        }
        banner += sandbox.readAllStandardOutput();
    }
    // Its log is not read: dropped, so that it never blocks.
    sandbox.setStandardOutputFile(QProcess::nullDevice());
    sandbox.closeReadChannel(QProcess::StandardOutput);
    const int port = match.captured(1).toInt();
    const qint64 pid = sandbox.processId();
    // One picture drawn and one page answered first, so the rest figure holds what any use needs.
    httplib::Client("127.0.0.1", port).Get("/images/mch-CD001-1.png");
    waitQuiet();
    std::printf("%s\n", qPrintable(program));
    holdingBodies(pid, port, false);
    holdingBodies(pid, port, true);
    onePictureAtOnce(pid, port);
    fileNotRead(pid, port);
    sandbox.terminate();
    sandbox.waitForFinished(10000);
    return 0;
}
