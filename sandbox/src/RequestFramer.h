#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

// Finds where one HTTP/1.1 request of a connection ends, before cpp-httplib reads it, and refuses
// what is too large or framed two ways at once. The connection's bytes are looked at as they
// arrive, so a line without an end is refused at its limit instead of read whole, and a request
// is handed on only once all of it is there: reading it can then never wait for a slow client.
//
// What is handed on is the request rewritten plainly: a head of its request line, the header lines
// that are kept and a Content-Length, and the body where it lies in the connection's bytes. A
// chunked body is decoded where it arrives, its framing cut out, so a body is held once whatever
// its coding. "Expect" is answered here (the caller sends the interim answer); a Range of more than
// one range is dropped, so that the answer is at most the whole content. The "Connection" tokens
// are read without regard to case and handed on as cpp-httplib spells them. An HTTP/1.1 request
// without one "Host" is refused, and so is a body in a content coding: cpp-httplib would inflate
// it into memory whatever its size.
class RequestFramer {
public:
    // Bodies sent to one path, or to every path under one that ends in '/', have a limit of their
    // own.
    struct PathRule {
        std::string path;
        size_t mostBodyBytes = 0;
        // Its handler reads the body as it goes (a cpp-httplib content reader), so cpp-httplib
        // makes no copy of it.
        bool readAsItGoes = false;
        // The answer to a body refused for its size, when it is not plain text.
        std::string tooLargeType;
        std::string tooLargeBody;
    };
    struct Limits {
        size_t mostLineBytes = 8 * 1024; // the request line and each header line
        size_t mostHeaders = 100;
        size_t mostHeadBytes = 64 * 1024;
        size_t mostBodyBytes = 8 * 1024 * 1024; // to a path no rule names
        std::vector<PathRule> paths;
        // The largest body any path takes.
        size_t mostAnyBodyBytes() const;
    };

    enum class State {
        Incomplete, // more bytes are needed
        Complete,   // request() holds one whole request, taking consumed() bytes of the input
        Refused,    // status() and reason() say why; the connection must close after the answer
    };

    // `limits` must outlive the framer.
    explicit RequestFramer(const Limits& limits);

    // Looks at the connection's unread bytes, which start with the request being framed and have
    // only grown at their end since the last call, but for what the framer itself cut out of them
    // (the framing of a chunked body). After Complete or Refused, reset() before the next request.
    State frame(std::string& input);
    void reset();

    // After Complete: the rewritten head (ending with its empty line), and the body, which lies in
    // the input given to frame() and is valid as long as that is not changed.
    const std::string& head() const { return m_head; }
    std::string_view body(const std::string& input) const {
        return std::string_view(input).substr(m_bodyStart, m_bodyEnd - m_bodyStart);
    }
    size_t consumed() const { return m_consumed; }
    // Once the head is read: the head and the declared body, 0 for a chunked body or none.
    size_t declaredBytes() const;
    // Once the head is read: the most of the input the request can take whole, its head and its
    // declared body or the most body its path takes; 0 before.
    size_t mostBytes() const;
    // The rule of the request's path, once its request line is read; null when none names it.
    const PathRule* rule() const { return m_rule; }
    int status() const { return m_status; }
    const std::string& reason() const { return m_reason; }
    // True once for a request still incomplete whose head is read and whose client waits for
    // "100 Continue" before it sends the body: the caller sends that interim answer then.
    bool takeContinue();
    // Bytes of the request seen so far: none means the connection is between requests.
    bool started() const { return m_started; }
    // What the framer keeps of the head beside the input (the lines it hands on, the rewritten
    // head): held as long as the request is, so counted with it.
    size_t heldBytes() const { return m_requestLine.size() + m_keptBytes + m_head.size(); }

private:
    enum class Phase { Head, Body, ChunkSize, ChunkData, Trailer };

    State refuse(int status, const char* reason);
    size_t mostBodyBytes() const {
        return m_rule ? m_rule->mostBodyBytes : m_limits->mostBodyBytes;
    }
    // The next line from m_at, without its end; false when it has not all arrived yet (or is
    // refused: then m_state says so).
    bool nextLine(std::string_view input, std::string_view* line, bool requestLine);
    State readHead(std::string_view input);
    State headDone();
    State readChunks(std::string& input);
    State complete();

    const Limits* m_limits;
    const PathRule* m_rule = nullptr;
    Phase m_phase = Phase::Head;
    State m_state = State::Incomplete;
    size_t m_at = 0; // where reading goes on in the input
    bool m_started = false;
    // Head
    std::string m_requestLine;
    std::vector<std::string> m_kept; // header lines handed on, "Name: value"
    size_t m_keptBytes = 0;
    size_t m_headers = 0;
    size_t m_hosts = 0;
    bool m_closes = false;     // "Connection: close"
    bool m_keepsAlive = false; // "Connection: keep-alive"
    // Body
    size_t m_bodyStart = 0;
    size_t m_bodyEnd = 0; // of the body decoded so far
    size_t m_contentLength = 0;
    bool m_hasLength = false;
    bool m_chunked = false;
    size_t m_chunkLeft = 0;
    size_t m_framingBytes = 0;    // of a chunked body, cut out or still to be
    bool m_wantsContinue = false; // "Expect: 100-continue", not yet answered
    // Outcome
    std::string m_head;
    size_t m_consumed = 0;
    int m_status = 0;
    std::string m_reason;
};

} // namespace sandbox
