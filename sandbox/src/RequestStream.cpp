#include "RequestStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace sandbox {

namespace {

void addressOf(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(&address);
        inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
        port = ntohs(a->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(&address);
        inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
        port = ntohs(a->sin6_port);
    }
    ip = text;
}

// The stream a request of this thread is being answered on: cpp-httplib gives content providers
// only a sink, and a file part must reach the answer without passing through it.
thread_local RequestStream* t_serving = nullptr;

} // namespace

OpenFile::~OpenFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

RequestStream::RequestStream(int fd, std::string_view head, std::string_view body, Answer& output)
    : m_fd(fd)
    , m_head(head)
    , m_body(body)
    , m_output(output)
    , m_answerStart(output.bytes.size())
    , m_outer(t_serving) {
    t_serving = this;
}

RequestStream::~RequestStream() {
    t_serving = m_outer;
}

void RequestStream::answerFile(const httplib::Request& req, httplib::Response& res,
                               std::shared_ptr<const OpenFile> file, size_t size,
                               const char* type) {
    // cpp-httplib checks a range against a body in memory, not against a provider's length.
    if (req.ranges.size() == 1) {
        const auto [first, last] = req.ranges.front();
        if (first >= 0 ? size_t(first) >= size : last <= 0) {
            res.status = 416;
            res.set_header("Content-Range", "bytes */" + std::to_string(size));
            return;
        }
    }
    if (size == 0) {
        // cpp-httplib would send no length for an empty provider.
        res.set_content(std::string(), type);
        return;
    }
    res.set_content_provider(
        size, type, [file](size_t offset, size_t length, httplib::DataSink& sink) {
            RequestStream* stream = t_serving;
            if (stream && stream->m_output.fileLeft == 0) {
                // cpp-httplib counts the part as written; the connection loop sends it.
                stream->m_output.file = file;
                stream->m_output.fileAt = off_t(offset);
                stream->m_output.fileLeft = length;
                stream->m_skipping = length;
                const char none = 0;
                return sink.write(&none, length);
            }
            if (stream)
                return false; // one file part per answer
            char piece[64 * 1024];
            const ssize_t n =
                ::pread(file->fd(), piece, std::min(sizeof piece, length), off_t(offset));
            return n > 0 && sink.write(piece, size_t(n));
        });
}

int RequestStream::answerStatus() const {
    // cpp-httplib starts every answer with "HTTP/1.1 " and the three digits of its status.
    const std::string_view answer = std::string_view(m_output.bytes).substr(m_answerStart);
    int status = 0;
    if (answer.size() >= 12 && answer.starts_with("HTTP/1.1 "))
        std::from_chars(answer.data() + 9, answer.data() + 12, status);
    return status;
}

ssize_t RequestStream::read(char* ptr, size_t size) {
    const std::string_view from =
        m_at < m_head.size() ? m_head.substr(m_at) : m_body.substr(m_at - m_head.size());
    const size_t n = std::min(size, from.size());
    if (n == 0)
        return -1; // the request is whole: nothing more will come
    std::memcpy(ptr, from.data(), n);
    m_at += n;
    return ssize_t(n);
}

ssize_t RequestStream::write(const char* ptr, size_t size) {
    if (m_skipping > 0) {
        const size_t n = std::min(size, m_skipping);
        m_skipping -= n;
        return ssize_t(n);
    }
    if (m_output.fileLeft > 0)
        return -1; // nothing follows a file part
    m_output.bytes.append(ptr, size);
    return ssize_t(size);
}

void RequestStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        addressOf(address, ip, port);
}

void RequestStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        addressOf(address, ip, port);
}

} // namespace sandbox
