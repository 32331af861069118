#include "RequestFramer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace sandbox {

namespace {

// A chunked body carries a little framing per chunk; a client sending a few bytes per chunk must
// not make the request many times larger than its body.
constexpr size_t kMostChunkOverhead = 64 * 1024;

bool isTokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool isRequestLine(std::string_view line) {
    const size_t first = line.find(' ');
    const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (first == 0 || second == std::string_view::npos || second == first + 1)
        return false;
    const std::string_view method = line.substr(0, first);
    const std::string_view target = line.substr(first + 1, second - first - 1);
    const std::string_view version = line.substr(second + 1);
    return std::all_of(method.begin(), method.end(), [](char c) { return c >= 'A' && c <= 'Z'; }) &&
           std::none_of(target.begin(), target.end(),
                        [](unsigned char c) { return c <= ' ' || c == 0x7f; }) &&
           (version == "HTTP/1.1" || version == "HTTP/1.0");
}

// Plain decimal digits only: no sign, no blanks, no list of values.
bool readLength(std::string_view text, size_t most, size_t* length, bool* tooLarge) {
    if (text.empty() || text.size() > 19) {
        // Twenty digits and more are past any limit; taken as no length, the body would be read
        // as the next request.
        *tooLarge = !text.empty() && std::all_of(text.begin(), text.end(),
                                                 [](unsigned char c) { return std::isdigit(c); });
        return false;
    }
    size_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + size_t(c - '0');
    }
    *tooLarge = value > most;
    *length = value;
    return !*tooLarge;
}

// The rule of the path the request line's target names, its query aside.
const RequestFramer::PathRule* ruleFor(std::string_view target,
                                       const std::vector<RequestFramer::PathRule>& rules) {
    const std::string_view path = target.substr(0, target.find_first_of(" ?"));
    for (const RequestFramer::PathRule& rule : rules) {
        if (rule.path.ends_with('/') ? path.starts_with(rule.path) : path == rule.path)
            return &rule;
    }
    return nullptr;
}

} // namespace

size_t RequestFramer::Limits::mostAnyBodyBytes() const {
    size_t most = mostBodyBytes;
    for (const PathRule& rule : paths)
        most = std::max(most, rule.mostBodyBytes);
    return most;
}

RequestFramer::RequestFramer(const Limits& limits)
    : m_limits(&limits) {}

void RequestFramer::reset() {
    *this = RequestFramer(*m_limits);
}

bool RequestFramer::takeContinue() {
    // Not while the head is arriving: a header line still to come may get the request refused.
    return m_state == State::Incomplete && m_phase != Phase::Head &&
           std::exchange(m_wantsContinue, false);
}

RequestFramer::State RequestFramer::refuse(int status, const char* reason) {
    m_status = status;
    m_reason = reason;
    return m_state = State::Refused;
}

bool RequestFramer::nextLine(std::string_view input, std::string_view* line, bool requestLine) {
    // A line may take its limit and its end ("\r\n"); no further byte is looked at.
    const std::string_view rest = input.substr(m_at);
    const size_t end = rest.substr(0, m_limits->mostLineBytes + 2).find('\n');
    if (end == std::string_view::npos) {
        if (rest.size() > m_limits->mostLineBytes + 1)
            refuse(requestLine ? 414 : 431,
                   requestLine ? "URI Too Long" : "Request Header Fields Too Large");
        return false;
    }
    std::string_view found = rest.substr(0, end);
    if (!found.empty() && found.back() == '\r')
        found.remove_suffix(1);
    if (found.size() > m_limits->mostLineBytes) {
        refuse(requestLine ? 414 : 431,
               requestLine ? "URI Too Long" : "Request Header Fields Too Large");
        return false;
    }
    if (found.find('\r') != std::string_view::npos || found.find('\0') != std::string_view::npos) {
        refuse(400, "Bad Request");
        return false;
    }
    m_at += end + 1;
    *line = found;
    return true;
}

size_t RequestFramer::declaredBytes() const {
    return m_phase == Phase::Body ? m_bodyStart + m_contentLength : 0;
}

size_t RequestFramer::mostBytes() const {
    if (m_phase == Phase::Head)
        return 0;
    return m_phase == Phase::Body ? declaredBytes() : m_bodyStart + mostBodyBytes();
}

RequestFramer::State RequestFramer::frame(std::string& input) {
    if (m_state != State::Incomplete)
        return m_state;
    if (m_phase == Phase::Head) {
        if (readHead(input) != State::Incomplete || m_phase == Phase::Head)
            return m_state;
    }
    if (m_phase == Phase::Body) {
        if (input.size() - m_bodyStart < m_contentLength)
            return m_state;
        m_bodyEnd = m_bodyStart + m_contentLength;
        m_consumed = m_bodyEnd;
        return complete();
    }
    return readChunks(input);
}

RequestFramer::State RequestFramer::readHead(std::string_view input) {
    // Empty lines before a request are left over from the one before (some clients end a body
    // with an extra line end): skipped, and not yet the start of a request.
    if (m_requestLine.empty()) {
        while (m_at < input.size() && (input[m_at] == '\r' || input[m_at] == '\n'))
            ++m_at;
        if (m_at > m_limits->mostHeadBytes)
            return refuse(400, "Bad Request");
        m_started = m_at < input.size();
    }
    std::string_view line;
    while (m_state == State::Incomplete) {
        const bool requestLine = m_requestLine.empty();
        if (!nextLine(input, &line, requestLine))
            break;
        if (m_at > m_limits->mostHeadBytes)
            return refuse(431, "Request Header Fields Too Large");
        if (requestLine) {
            if (!isRequestLine(line))
                return refuse(400, "Bad Request");
            m_requestLine = line;
            m_rule = ruleFor(line.substr(line.find(' ') + 1), m_limits->paths);
            continue;
        }
        if (line.empty())
            return headDone();
        // A header line that continues the one before could be read two ways.
        if (line.front() == ' ' || line.front() == '\t')
            return refuse(400, "Bad Request");
        const size_t colon = line.find(':');
        const std::string_view name = line.substr(0, colon);
        if (colon == std::string_view::npos || name.empty() ||
            !std::all_of(name.begin(), name.end(), isTokenChar))
            return refuse(400, "Bad Request");
        if (++m_headers > m_limits->mostHeaders)
            return refuse(431, "Request Header Fields Too Large");
        const std::string key = lower(name);
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (key == "connection") {
            // A list of tokens, in any case; only the two that decide whether the connection
            // stays open mean anything here.
            for (std::string_view rest = value; !rest.empty();) {
                const size_t comma = rest.find(',');
                const std::string token = lower(trimmed(rest.substr(0, comma)));
                m_closes = m_closes || token == "close";
                m_keepsAlive = m_keepsAlive || token == "keep-alive";
                rest =
                    comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            }
        } else if (key == "content-length") {
            bool tooLarge = false;
            if (m_hasLength) // a second length, equal or not
                return refuse(400, "Bad Request");
            if (!readLength(value, mostBodyBytes(), &m_contentLength, &tooLarge))
                return tooLarge ? refuse(413, "Payload Too Large") : refuse(400, "Bad Request");
            m_hasLength = true;
        } else if (key == "transfer-encoding") {
            if (m_chunked)
                return refuse(400, "Bad Request");
            if (lower(value) != "chunked")
                return refuse(501, "Not Implemented");
            m_chunked = true;
        } else if (key == "content-encoding") {
            if (lower(value) != "identity")
                return refuse(415, "Unsupported Media Type");
        } else if (key == "expect") {
            if (lower(value) != "100-continue")
                return refuse(417, "Expectation Failed");
            m_wantsContinue = true;
        } else if (key == "range" && value.find(',') != std::string_view::npos) {
            // Many ranges could make the answer far larger than the content: the whole
            // content is answered instead, as a server may.
        } else {
            // Which of two hosts was meant cannot be told.
            if (key == "host" && ++m_hosts > 1)
                return refuse(400, "Bad Request");
            m_kept.emplace_back(std::string(name) + ": " + std::string(value));
            m_keptBytes += m_kept.back().size();
        }
    }
    return m_state;
}

RequestFramer::State RequestFramer::headDone() {
    // Which of two framings would the server after us believe?
    if (m_chunked && m_hasLength)
        return refuse(400, "Bad Request");
    // HTTP/1.1 names the host in every request.
    if (m_hosts == 0 && m_requestLine.ends_with("HTTP/1.1"))
        return refuse(400, "Bad Request");
    m_bodyStart = m_bodyEnd = m_at;
    m_phase = m_chunked ? Phase::ChunkSize : Phase::Body;
    return m_state;
}

RequestFramer::State RequestFramer::readChunks(std::string& input) {
    std::string_view line;
    while (m_state == State::Incomplete) {
        if (m_framingBytes + (m_at - m_bodyEnd) > mostBodyBytes() + kMostChunkOverhead)
            return refuse(413, "Payload Too Large");
        if (m_phase == Phase::ChunkData) {
            // Moved down over the framing before it, so the decoded body stays in one piece.
            const size_t take = std::min(m_chunkLeft, input.size() - m_at);
            if (m_at != m_bodyEnd)
                std::memmove(input.data() + m_bodyEnd, input.data() + m_at, take);
            m_bodyEnd += take;
            m_at += take;
            m_chunkLeft -= take;
            if (m_chunkLeft > 0 || m_at >= input.size())
                break;
            // The data's line end.
            if (input[m_at] == '\n') {
                ++m_at;
            } else if (input[m_at] != '\r') {
                return refuse(400, "Bad Request");
            } else if (m_at + 1 >= input.size()) {
                break;
            } else if (input[m_at + 1] != '\n') {
                return refuse(400, "Bad Request");
            } else {
                m_at += 2;
            }
            m_phase = Phase::ChunkSize;
            continue;
        }
        if (!nextLine(input, &line, false))
            break;
        if (m_phase == Phase::Trailer) {
            if (line.empty()) {
                m_consumed = m_at;
                return complete();
            }
            if (++m_headers > m_limits->mostHeaders)
                return refuse(431, "Request Header Fields Too Large");
            continue; // trailers are not handed on
        }
        const std::string_view size = trimmed(line.substr(0, line.find(';')));
        if (size.empty() || size.size() > 8 ||
            !std::all_of(size.begin(), size.end(),
                         [](unsigned char c) { return std::isxdigit(c); }))
            return refuse(size.size() > 8 ? 413 : 400,
                          size.size() > 8 ? "Payload Too Large" : "Bad Request");
        m_chunkLeft = std::stoul(std::string(size), nullptr, 16);
        if (m_chunkLeft > mostBodyBytes() - (m_bodyEnd - m_bodyStart))
            return refuse(413, "Payload Too Large");
        m_phase = m_chunkLeft == 0 ? Phase::Trailer : Phase::ChunkData;
    }
    if (m_state == State::Incomplete && m_at > m_bodyEnd) {
        // The framing read is cut out: what stays is the body and what is not yet read.
        m_framingBytes += m_at - m_bodyEnd;
        input.erase(m_bodyEnd, m_at - m_bodyEnd);
        m_at = m_bodyEnd;
    }
    return m_state;
}

RequestFramer::State RequestFramer::complete() {
    m_head = m_requestLine;
    m_head += "\r\n";
    for (const std::string& header : m_kept) {
        m_head += header;
        m_head += "\r\n";
    }
    // Spelled as cpp-httplib compares them; an HTTP/1.0 client that did not ask to keep the
    // connection is told it closes.
    if (m_closes || (!m_keepsAlive && m_requestLine.ends_with("HTTP/1.0")))
        m_head += "Connection: close\r\n";
    else if (m_keepsAlive)
        m_head += "Connection: Keep-Alive\r\n";
    const size_t bodySize = m_bodyEnd - m_bodyStart;
    if (bodySize > 0 || m_hasLength || m_chunked) {
        m_head += "Content-Length: ";
        m_head += std::to_string(bodySize);
        m_head += "\r\n";
    }
    m_head += "\r\n";
    return m_state = State::Complete;
}

} // namespace sandbox
