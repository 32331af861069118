/*
 * Implements the cpp-httplib stream over one socket descriptor. Reads fill a 16 KiB block that
 * later reads drain. Writes collect in a string that is sent when it reaches 64 KiB, on flush,
 * before any wait for input, or when the stream is destroyed. Sending and waiting use poll with
 * the configured timeouts and retry on EINTR. A failed send sets a sticky flag: later writes
 * return -1 and pending output is dropped.
 */
#include "SocketStream.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sandbox {

namespace {

// Pending output is sent once it holds this many bytes, so a large body does not grow the buffer
// without bound, while a smaller answer goes out in one send.
constexpr size_t kSendAt = 64 * 1024;

// For a family other than IPv4 or IPv6, `ip` becomes empty (text starts zeroed) and `port` is left
// unchanged.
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

} // namespace

SocketStream::SocketStream(int fd, int readTimeoutMs, int writeTimeoutMs)
    : m_fd(fd)
    , m_readTimeoutMs(readTimeoutMs)
    , m_writeTimeoutMs(writeTimeoutMs) {}

SocketStream::~SocketStream() {
    flushPending();
    ::close(m_fd);
}

// True only when poll reports an event before the timeout. A timeout (0) or any error other than
// EINTR gives false. An interrupted poll restarts with the full timeout.
bool SocketStream::wait(short events, int timeoutMs) const {
    pollfd p{m_fd, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, timeoutMs);
        if (n >= 0 || errno != EINTR)
            return n > 0;
    }
}

void SocketStream::stopReading() {
    ::shutdown(m_fd, SHUT_RD);
}

bool SocketStream::flushPending() const {
    size_t sent = 0;
    // Stops at the first failure; m_failed stays set, so every later flush, write and is_writable
    // fails at once.
    while (!m_failed && sent < m_out.size()) {
        const ssize_t n = ::send(m_fd, m_out.data() + sent, m_out.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
                   wait(POLLOUT, m_writeTimeoutMs)) {
            continue;
        } else {
            m_failed = true;
        }
    }
    // Cleared on failure too, so unsent bytes are dropped, not retried.
    m_out.clear();
    return !m_failed;
}

bool SocketStream::flush() {
    return flushPending();
}

bool SocketStream::is_readable() const {
    if (m_inBegin < m_inEnd)
        return true;
    return flushPending() && wait(POLLIN, m_readTimeoutMs);
}

bool SocketStream::is_writable() const {
    return !m_failed && wait(POLLOUT, m_writeTimeoutMs);
}

ssize_t SocketStream::read(char* ptr, size_t size) {
    if (m_inBegin == m_inEnd) {
        // The peer may be waiting for what we have written (an interim "100 Continue").
        if (!flushPending() || !wait(POLLIN, m_readTimeoutMs))
            return -1;
        // Large bodies go straight to the caller; small reads are served from one block.
        char* into = size >= m_in.size() ? ptr : m_in.data();
        const size_t room = size >= m_in.size() ? size : m_in.size();
        ssize_t n;
        do {
            n = ::recv(m_fd, into, room, 0);
        } while (n < 0 && errno == EINTR);
        // Bytes received into ptr go back as they are and the buffer stays empty. Zero (peer
        // closed) or an error is passed on unchanged.
        if (n <= 0 || into == ptr)
            return n;
        m_inBegin = 0;
        m_inEnd = size_t(n);
    }
    const size_t n = std::min(size, m_inEnd - m_inBegin);
    std::memcpy(ptr, m_in.data() + m_inBegin, n);
    m_inBegin += n;
    return ssize_t(n);
}

ssize_t SocketStream::write(const char* ptr, size_t size) {
    if (m_failed)
        return -1;
    m_out.append(ptr, size);
    if (m_out.size() >= kSendAt && !flushPending())
        return -1;
    return ssize_t(size);
}

void SocketStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        addressOf(address, ip, port);
}

void SocketStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        addressOf(address, ip, port);
}

} // namespace sandbox
