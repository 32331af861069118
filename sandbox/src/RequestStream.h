#pragma once

#include <httplib.h>

#include <string>
#include <string_view>

namespace sandbox {

// One whole request of a connection as cpp-httplib reads it, and its answer as cpp-httplib writes
// it: both in memory. The connection loop has read all of the request before, and sends the
// answer after, so reading never waits for the client and writing never waits for it to read.
class RequestStream : public httplib::Stream {
public:
    // `output` collects the answer; `fd` is the connection's socket, only asked for addresses.
    RequestStream(int fd, std::string_view request, std::string& output);

    // The status code of the answer written so far, 0 before there is one.
    int answerStatus() const;

    bool is_readable() const override { return m_at < m_request.size(); }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return m_fd; }

private:
    int m_fd;
    std::string_view m_request;
    size_t m_at = 0;
    std::string& m_output;
    size_t m_answerStart;
};

} // namespace sandbox
