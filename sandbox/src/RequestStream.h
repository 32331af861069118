#pragma once

#include <httplib.h>

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

namespace sandbox {

// An open file an answer is sent from; closed when the last answer using it is done.
class OpenFile {
public:
    explicit OpenFile(int fd)
        : m_fd(fd) {}
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// An answer on its way to the client: bytes made in memory, then perhaps a part of a file, which
// is sent from the file and never held.
struct Answer {
    std::string bytes;
    std::shared_ptr<const OpenFile> file;
    off_t fileAt = 0;
    size_t fileLeft = 0;

    bool empty() const { return bytes.empty() && fileLeft == 0; }
    void clear() {
        bytes.clear();
        file.reset();
        fileAt = 0;
        fileLeft = 0;
    }
};

// One whole request of a connection as cpp-httplib reads it, and its answer as cpp-httplib writes
// it: both in memory, but for a file sent as it is. The connection loop has read all of the
// request before, and sends the answer after, so reading never waits for the client and writing
// never waits for it to read.
class RequestStream : public httplib::Stream {
public:
    // `head` and `body` are the request; `output` collects the answer; `fd` is the connection's
    // socket, only asked for addresses.
    RequestStream(int fd, std::string_view head, std::string_view body, Answer& output);
    ~RequestStream() override;
    RequestStream(const RequestStream&) = delete;
    RequestStream& operator=(const RequestStream&) = delete;

    // The status code of the answer written so far, 0 before there is one.
    int answerStatus() const;

    // Makes `res` answer `size` bytes of `file` (its type `type`) sent from the file, also as the
    // single range `req` asks for (416 when it starts past the end). On a stream of another kind
    // the file is read and written in pieces.
    static void answerFile(const httplib::Request& req, httplib::Response& res,
                           std::shared_ptr<const OpenFile> file, size_t size, const char* type);

    bool is_readable() const override { return m_at < m_head.size() + m_body.size(); }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return m_fd; }

private:
    int m_fd;
    std::string_view m_head;
    std::string_view m_body;
    size_t m_at = 0;
    Answer& m_output;
    size_t m_answerStart;
    size_t m_skipping = 0; // bytes of a file part cpp-httplib believes it writes
    RequestStream* m_outer;
};

} // namespace sandbox
