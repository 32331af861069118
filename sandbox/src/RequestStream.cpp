#include "RequestStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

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

} // namespace

RequestStream::RequestStream(int fd, std::string_view request, std::string& output)
    : m_fd(fd)
    , m_request(request)
    , m_output(output)
    , m_answerStart(output.size()) {}

int RequestStream::answerStatus() const {
    // cpp-httplib starts every answer with "HTTP/1.1 " and the three digits of its status.
    const std::string_view answer = std::string_view(m_output).substr(m_answerStart);
    int status = 0;
    if (answer.size() >= 12 && answer.starts_with("HTTP/1.1 "))
        std::from_chars(answer.data() + 9, answer.data() + 12, status);
    return status;
}

ssize_t RequestStream::read(char* ptr, size_t size) {
    const size_t n = std::min(size, m_request.size() - m_at);
    if (n == 0)
        return -1; // the request is whole: nothing more will come
    std::memcpy(ptr, m_request.data() + m_at, n);
    m_at += n;
    return ssize_t(n);
}

ssize_t RequestStream::write(const char* ptr, size_t size) {
    m_output.append(ptr, size);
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
