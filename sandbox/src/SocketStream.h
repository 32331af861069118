#pragma once

#include <httplib.h>

#include <array>
#include <string>

namespace sandbox {

// One accepted connection as cpp-httplib reads and writes it. Input is read in blocks and kept
// across requests (a block may hold the start of the next one); output is gathered and sent in
// one piece when the answer is complete, or before the server waits for more input. Owns the
// socket and closes it when destroyed.
class SocketStream : public httplib::Stream {
public:
    SocketStream(int fd, int readTimeoutMs, int writeTimeoutMs);
    ~SocketStream() override;
    SocketStream(const SocketStream&) = delete;
    SocketStream& operator=(const SocketStream&) = delete;

    // Input already read from the socket and not yet used: a request the peer sent early.
    bool hasBufferedInput() const { return m_inBegin < m_inEnd; }
    bool flush();
    // Ends reading: a request still arriving sees the end of its input at once; an answer being
    // written still goes out.
    void stopReading();

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return m_fd; }

private:
    bool wait(short events, int timeoutMs) const;
    bool flushPending() const;

    int m_fd;
    int m_readTimeoutMs;
    int m_writeTimeoutMs;
    std::array<char, 16 * 1024> m_in{};
    size_t m_inBegin = 0;
    size_t m_inEnd = 0;
    // is_readable() is const in the interface but must send what is pending before it waits.
    mutable std::string m_out;
    mutable bool m_failed = false;
};

} // namespace sandbox
