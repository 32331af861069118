#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace sandbox::test {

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
    // One whole answer (head and body), or empty when the connection ended first or nothing
    // came within the time.
    std::string answer(int timeoutMs = 10000) {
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
            if (!receive(timeoutMs))
                return {};
        }
    }
    // True when the server closed the connection (or reset it, never having accepted it).
    bool ended(int timeoutMs = 10000) {
        while (receive(timeoutMs)) {
        }
        return m_closed;
    }
    int fd() const { return m_fd; }

private:
    bool receive(int timeoutMs) {
        pollfd p{m_fd, POLLIN, 0};
        if (m_fd < 0 || ::poll(&p, 1, timeoutMs) <= 0)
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

// The status line of an answer up to its status code ("HTTP/1.1 200").
inline std::string statusOf(const std::string& answer) {
    return answer.substr(0, 12);
}

// The body of a whole answer, empty when it has no end of head.
inline std::string bodyOf(const std::string& answer) {
    const size_t end = answer.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

} // namespace sandbox::test
