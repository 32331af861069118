// The memory of the sandbox program under clients that hold what they send or do not read what
// they get: its resident size (from /proc) at rest, at the peak of each load, and once the load
// has gone. Every load is one a client could make on purpose:
//   - 100 clients each send 4 MB of an 8 MB body and wait (plain, then chunked);
//   - 100 clients each send a whole 7.9 MB upload at once;
//   - 16 clients each send only a head declaring an 8 MiB body, while uploads of 300 KB arrive in
//     pieces beside them;
//   - 100 clients each send a 7 MB upload in chunks of 1 MB at once;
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
#include <map>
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

std::string uploadToken(int port) {
    return QRegularExpression(QStringLiteral("\"data\":\"([^\"]+)\""))
        .match(QString::fromStdString(signedPost(port, QStringLiteral("user/getQiniuToken"))))
        .captured(1)
        .toStdString();
}

std::string uploadBody(const std::string& token, const std::string& key, const std::string& bytes) {
    return "--b\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\n" + token +
           "\r\n--b\r\nContent-Disposition: form-data; name=\"key\"\r\n\r\n" + key +
           "\r\n--b\r\nContent-Disposition: form-data; name=\"file\"; filename=\"photo.jpg\"\r\n"
           "Content-Type: image/jpeg\r\n\r\n" +
           bytes + "\r\n--b--\r\n";
}

// The head of an upload with a body of `length` bytes, chunked when 0.
std::string uploadHead(size_t length) {
    return "POST /upload HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           "Content-Type: multipart/form-data; boundary=b\r\n" +
           (length > 0 ? "Content-Length: " + std::to_string(length)
                       : std::string("Transfer-Encoding: chunked")) +
           "\r\n\r\n";
}

// The status of the answer on the socket within `ms`, 0 for none.
int statusWithin(int fd, int ms) {
    std::string head;
    const auto giveUp = Clock::now() + std::chrono::milliseconds(ms);
    while (head.size() < 12) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now()).count();
        pollfd p{fd, POLLIN, 0};
        char bytes[64];
        if (left <= 0 || ::poll(&p, 1, int(left)) <= 0)
            return 0;
        const ssize_t n = ::recv(fd, bytes, sizeof bytes, 0);
        if (n <= 0)
            return 0;
        head.append(bytes, size_t(n));
    }
    return head.starts_with("HTTP/1.1 ") ? std::atoi(head.substr(9, 3).c_str()) : 0;
}

std::string counted(const std::map<int, int>& statuses) {
    std::string text;
    for (const auto& [status, count] : statuses)
        text += std::to_string(count) +
                (status ? " answered " + std::to_string(status) : " cut off") + ", ";
    return text.empty() ? text : text.substr(0, text.size() - 2);
}

// 100 clients each send an upload of `size` bytes at once, whole after its head or in chunks of
// `chunk` bytes, each with a token of its own and the same key and bytes (so that the quota does
// not end the row).
void uploadsAtOnce(qint64 pid, int port, size_t size, size_t chunk, const char* what) {
    const std::string key = "at-once-" + std::to_string(size) + ".jpg";
    std::string photo(size, '\0');
    for (size_t i = 0; i < photo.size(); ++i)
        photo[i] = char(i % 241);
    std::vector<std::string> bodies;
    for (int i = 0; i < 100; ++i)
        bodies.push_back(uploadBody(uploadToken(port), key, photo));
    const double before = residentMb(pid);
    PeakWatch watch(pid);
    std::vector<int> statuses(bodies.size(), 0);
    std::atomic<int> ready{0};
    std::vector<std::thread> clients;
    for (size_t i = 0; i < bodies.size(); ++i) {
        clients.emplace_back([&, i] {
            const int fd = connectTo(port);
            ++ready;
            while (ready < int(bodies.size()))
                std::this_thread::yield();
            if (fd < 0)
                return;
            const std::string& body = bodies[i];
            if (chunk == 0) {
                const std::string request = uploadHead(body.size()) + body;
                sendAll(fd, request.data(), request.size());
            } else {
                bool ok = sendAll(fd, uploadHead(0).data(), uploadHead(0).size());
                char line[16];
                for (size_t at = 0; ok && at < body.size(); at += chunk) {
                    const std::string piece = body.substr(at, chunk);
                    std::snprintf(line, sizeof line, "%zx\r\n", piece.size());
                    const std::string framed = line + piece + "\r\n";
                    ok = sendAll(fd, framed.data(), framed.size());
                }
                if (ok)
                    sendAll(fd, "0\r\n\r\n", 5);
            }
            statuses[i] = statusWithin(fd, 30000);
            ::close(fd);
        });
    }
    for (std::thread& t : clients)
        t.join();
    const double peak = watch.stop();
    waitQuiet();
    std::map<int, int> counts;
    for (int status : statuses)
        ++counts[status];
    row(what, before, peak, residentMb(pid), counted(counts));
}

// 16 clients each send a head declaring an 8 MiB upload (together the whole budget) and nothing
// more; beside them, ten uploads of 300 KB one after another, each arriving in pieces.
void headsWithUploadsBeside(qint64 pid, int port) {
    const double before = residentMb(pid);
    PeakWatch watch(pid);
    std::vector<int> heads;
    for (int i = 0; i < 16; ++i) {
        const int fd = connectTo(port);
        const std::string head = uploadHead(8 * 1024 * 1024);
        if (fd >= 0 && sendAll(fd, head.data(), head.size()))
            heads.push_back(fd);
    }
    std::string photo(300 * 1000, '\0');
    for (size_t i = 0; i < photo.size(); ++i)
        photo[i] = char(i % 239);
    std::map<int, int> counts;
    for (int i = 0; i < 10; ++i) {
        const std::string body =
            uploadBody(uploadToken(port), "beside-" + std::to_string(i) + ".jpg", photo);
        const int fd = connectTo(port);
        bool ok =
            fd >= 0 && sendAll(fd, uploadHead(body.size()).data(), uploadHead(body.size()).size());
        for (size_t at = 0; ok && at < body.size(); at += 64 * 1024) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ok = sendAll(fd, body.data() + at, std::min<size_t>(64 * 1024, body.size() - at));
        }
        ++counts[fd >= 0 ? statusWithin(fd, 10000) : 0];
        if (fd >= 0)
            ::close(fd);
    }
    const double peak = watch.stop();
    for (int fd : heads)
        ::close(fd);
    waitQuiet();
    row("16 heads of 8 MiB, 10 uploads of 300 KB beside", before, peak, residentMb(pid),
        "uploads: " + counted(counts));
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

void fileNotRead(qint64 pid, int port) {
    httplib::Client client("127.0.0.1", port);
    const auto uploaded = client.Post(
        "/upload",
        httplib::MultipartFormDataItems{
            {"token", uploadToken(port), "", ""},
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
    uploadsAtOnce(pid, port, 7'900'000, 0, "100 clients each sending a 7.9 MB upload");
    headsWithUploadsBeside(pid, port);
    uploadsAtOnce(pid, port, 7'000'000, 1'000'000, "100 clients sending 7 MB in 1 MB chunks");
    onePictureAtOnce(pid, port);
    fileNotRead(pid, port);
    sandbox.terminate();
    sandbox.waitForFinished(10000);
    return 0;
}
