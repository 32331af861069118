#include "ConnectionLoop.h"

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace sandbox {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kReadPiece = 64 * 1024;
// After the last answer of a closing connection, what the client still sends is read and
// dropped for a moment: closing with unread input would reset the connection, and the client
// could lose the answer.
constexpr ConnectionLoop::Duration kLingerTime{1'000};
// Deadlines are looked at this often.
constexpr ConnectionLoop::Duration kSweepEvery{250};
// At a stop, how long an answer being made may still take to go out.
constexpr int kLastSendMs = 1'000;
// A load that held this much is given back to the system once the connections hold less than
// kTrimBelow: freed buffers of that size stay with the allocator otherwise.
constexpr size_t kTrimAbove = 16 * 1024 * 1024;
constexpr size_t kTrimBelow = 4 * 1024 * 1024;

std::string plainAnswer(int status, const std::string& reason) {
    const std::string body = reason + '\n';
    return "HTTP/1.1 " + std::to_string(status) + ' ' + reason +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

struct ConnectionLoop::Link {
    enum class Mode { Reading, Writing, Lingering };
    enum class Read { Drained, Full, Failed };

    Link(int socket, const RequestFramer::Limits& limits, std::atomic<size_t>& held)
        : fd(socket)
        , framer(limits)
        , budget(held) {}
    ~Link() {
        budget -= charged;
        ::close(fd);
    }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    bool inUse() const { return mode != Mode::Reading || framer.started(); }
    // False on an error; true when all was sent or the socket takes no more for now.
    bool send() {
        while (sent < out.bytes.size()) {
            const ssize_t n =
                ::send(fd, out.bytes.data() + sent, out.bytes.size() - sent, MSG_NOSIGNAL);
            if (n > 0)
                sent += size_t(n);
            else if (n < 0 && errno == EINTR)
                continue;
            else
                return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
        while (out.fileLeft > 0) {
            const ssize_t n = ::sendfile(fd, out.file->fd(), &out.fileAt, out.fileLeft);
            if (n > 0)
                out.fileLeft -= size_t(n);
            else if (n < 0 && errno == EINTR)
                continue;
            else // a file cut shorter since the answer was made ends the connection
                return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
        out.clear();
        sent = 0;
        if (out.bytes.capacity() > kReadPiece)
            std::string().swap(out.bytes);
        return true;
    }
    // Reads what has arrived until `most` bytes are held.
    Read read(size_t most) {
        char piece[kReadPiece];
        while (in.size() < most) {
            const ssize_t n = ::recv(fd, piece, std::min(sizeof piece, most - in.size()), 0);
            if (n > 0) {
                in.append(piece, size_t(n));
                continue;
            }
            if (n == 0) {
                ended = true;
                return Read::Drained;
            }
            if (errno == EINTR)
                continue;
            return errno == EAGAIN || errno == EWOULDBLOCK ? Read::Drained : Read::Failed;
        }
        return Read::Full;
    }

    int fd;
    Mode mode = Mode::Reading;
    std::string in;
    RequestFramer framer;
    bool ended = false;         // the client sends no more
    bool closeAfterOut = false; // the answer being sent is the last
    Clock::time_point since;    // of the quiet, the request, the answer or the lingering
    bool registered = false;    // in the epoll set, armed or not
    Answer out;
    size_t sent = 0; // of out.bytes
    std::atomic<size_t>& budget;
    size_t charged = 0; // this connection's share of the budget
};

ConnectionLoop::ConnectionLoop(ServeOne serveOne, const Limits& limits)
    : m_serveOne(std::move(serveOne))
    , m_limits(limits)
    , m_epoll(epoll_create1(EPOLL_CLOEXEC))
    , m_wakeUp(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , m_nextSweep(Clock::now()) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.ptr = nullptr; // the stop signal
    epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wakeUp, &event);
    std::lock_guard lock(m_mutex);
    while (m_workers.size() < std::max<size_t>(1, m_limits.initialWorkers))
        spawnLocked();
}

ConnectionLoop::~ConnectionLoop() {
    stop();
    ::close(m_wakeUp);
    ::close(m_epoll);
}

void ConnectionLoop::spawnLocked() {
    m_workers.emplace_back([this] { work(); });
}

void ConnectionLoop::add(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    auto link = std::make_unique<Link>(fd, m_limits.requests, m_held);
    link->since = Clock::now();
    rlimit files{};
    const bool limited = ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY;
    std::unique_ptr<Link> evicted; // closed once the lock is released
    {
        std::lock_guard lock(m_mutex);
        const size_t open = m_waiting.size() + m_busy + 1;
        bool fewLeft = false;
        if (limited && rlim_t(fd) + m_limits.spareDescriptors >= files.rlim_cur) {
            // Descriptors are handed out lowest first: all below this one are taken, and those
            // not of a connection are the process's others.
            m_otherDescriptors = size_t(fd) + 1 > open ? size_t(fd) + 1 - open : 0;
            fewLeft = true;
        } else if (limited) {
            fewLeft = open + m_otherDescriptors + m_limits.spareDescriptors >= files.rlim_cur;
        }
        if (fewLeft || open > m_limits.mostOpen) {
            // Beyond the most, only a connection nobody uses makes room, and without one the new
            // one is still taken. Out of descriptors, a client still sending its request gives
            // way too: else the slowest clients would keep every new one out.
            const auto now = Clock::now();
            auto oldest = m_waiting.end();
            for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
                const Link& candidate = *it->second;
                const bool mayGo =
                    fewLeft ? candidate.mode != Link::Mode::Writing
                            : !candidate.inUse() && now - candidate.since >= m_limits.idleAfter;
                if (mayGo && (oldest == m_waiting.end() || candidate.since < oldest->second->since))
                    oldest = it;
            }
            if (oldest != m_waiting.end()) {
                evicted = std::move(oldest->second);
                m_waiting.erase(oldest);
            }
        }
    }
    wait(std::move(link));
}

bool ConnectionLoop::cover(Link& link, size_t bytes, bool always) {
    if (bytes == link.charged)
        return true; // the common case, without touching the shared count
    if (bytes < link.charged) {
        m_held -= link.charged - bytes;
        link.charged = bytes;
        return true;
    }
    const size_t more = bytes - link.charged;
    size_t held = m_held.load();
    do {
        if (!always && held + more > m_limits.mostHeldBytes)
            return false;
    } while (!m_held.compare_exchange_weak(held, held + more));
    if (held + more >= kTrimAbove)
        m_trimDue = true;
    link.charged = bytes;
    return true;
}

void ConnectionLoop::wait(std::unique_ptr<Link> link) {
    std::unique_ptr<Link> dropped; // closed once the lock is released
    std::lock_guard lock(m_mutex);
    if (m_stopped)
        return;
    Link* key = link.get();
    epoll_event event{};
    // One-shot: an event wakes exactly one worker, and the connection is out of the set until
    // that worker puts it back.
    event.events =
        (link->mode == Link::Mode::Writing ? EPOLLOUT : EPOLLIN | EPOLLRDHUP) | EPOLLONESHOT;
    event.data.ptr = key;
    const bool ok =
        epoll_ctl(m_epoll, link->registered ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, link->fd, &event) == 0;
    link->registered = true;
    if (ok)
        m_waiting.emplace(key, std::move(link));
    else
        dropped = std::move(link);
}

void ConnectionLoop::stop() {
    std::unordered_map<Link*, std::unique_ptr<Link>> closing;
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped)
            return;
        m_stopped = true;
        closing.swap(m_waiting);
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeUp, &one, sizeof one);
    closing.clear();
    // No worker starts another once m_stopped is set, so the list is final.
    {
        std::lock_guard lock(m_mutex);
        workers.swap(m_workers);
    }
    for (std::thread& t : workers)
        t.join();
}

size_t ConnectionLoop::waitingCount() const {
    std::lock_guard lock(m_mutex);
    return m_waiting.size();
}

void ConnectionLoop::sweep() {
    // Looked at without the lock: most calls find it is not yet time.
    const auto now = Clock::now();
    auto due = m_nextSweep.load();
    if (now < due || !m_nextSweep.compare_exchange_strong(due, now + kSweepEvery))
        return;
    std::vector<std::unique_ptr<Link>> closing;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_waiting.begin(); it != m_waiting.end();) {
            const Link& link = *it->second;
            const Duration allowed = link.mode == Link::Mode::Writing     ? m_limits.answerTime
                                     : link.mode == Link::Mode::Lingering ? kLingerTime
                                     : link.framer.started()              ? m_limits.requestTime
                                                                          : m_limits.idleTime;
            if (now - link.since >= allowed) {
                closing.push_back(std::move(it->second));
                it = m_waiting.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto& link : closing) {
        // A request that is still arriving is told why, if the socket takes it now.
        if (link->mode == Link::Mode::Reading && link->framer.started()) {
            link->out.bytes = plainAnswer(408, "Request Timeout");
            link->send();
        }
    }
    closing.clear();
    if (m_held < kTrimBelow && m_trimDue.exchange(false))
        ::malloc_trim(0);
}

void ConnectionLoop::work() {
    for (;;) {
        epoll_event event{};
        const int n = epoll_wait(m_epoll, &event, 1, int(kSweepEvery.count()));
        std::unique_ptr<Link> link;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopped)
                return;
            if (n == 1 && event.data.ptr) {
                // Absent when it was closed by the sweep just as it spoke.
                const auto it = m_waiting.find(static_cast<Link*>(event.data.ptr));
                if (it != m_waiting.end()) {
                    link = std::move(it->second);
                    m_waiting.erase(it);
                    // Someone must stay in epoll_wait while this one works.
                    if (++m_busy >= m_workers.size() && m_workers.size() < m_limits.mostWorkers)
                        spawnLocked();
                }
            }
        }
        if (link) {
            const Next next = handle(*link);
            bool stopped = false;
            {
                std::lock_guard lock(m_mutex);
                --m_busy;
                stopped = m_stopped;
            }
            if (stopped) {
                // The answer made goes out if the client takes it soon.
                for (int waited = 0; link->mode == Link::Mode::Writing && !link->out.empty() &&
                                     waited < kLastSendMs;
                     waited += 10) {
                    pollfd p{link->fd, POLLOUT, 0};
                    ::poll(&p, 1, 10);
                    if (!link->send())
                        break;
                }
                link.reset();
            } else if (next == Next::Wait) {
                wait(std::move(link));
            }
        }
        sweep();
    }
}

ConnectionLoop::Next ConnectionLoop::handle(Link& link) {
    for (;;) {
        if (link.mode == Link::Mode::Writing) {
            if (!link.send())
                return Next::Close;
            if (!link.out.empty())
                return Next::Wait;
            // After "100 Continue" the body it invites stays counted.
            cover(link, std::max(link.in.size(), link.framer.neededBytes()), true);
            if (link.closeAfterOut) {
                ::shutdown(link.fd, SHUT_WR);
                link.mode = Link::Mode::Lingering;
                link.since = Clock::now();
            } else {
                link.mode = Link::Mode::Reading;
                if (!link.framer.started())
                    link.since = Clock::now();
            }
        }
        if (link.mode == Link::Mode::Lingering) {
            link.in.clear();
            if (link.read(kReadPiece) == Link::Read::Failed || link.ended)
                return Next::Close;
            link.in.clear();
            return Next::Wait;
        }

        const bool wasStarted = link.framer.started();
        // A piece at a time, each looked at by the framer before the next is read: a request
        // is refused at the piece that passes a limit, not after all of it has been held.
        RequestFramer::State state = RequestFramer::State::Incomplete;
        bool overBudget = false;
        for (;;) {
            const Link::Read read =
                link.read(std::max(link.in.size(), link.framer.neededBytes()) + kReadPiece);
            if (read == Link::Read::Failed)
                return Next::Close;
            state = link.framer.frame(link.in);
            if (state != RequestFramer::State::Incomplete) {
                cover(link, link.in.size(), true);
                break;
            }
            const size_t needed = std::max(link.in.size(), link.framer.neededBytes());
            if (!cover(link, needed, false)) {
                overBudget = true;
                break;
            }
            // Room for the whole declared body at once, rather than grown (and copied) again
            // and again as it arrives.
            if (needed > link.in.capacity())
                link.in.reserve(needed + kReadPiece);
            if (read == Link::Read::Drained)
                break;
        }
        if (overBudget) {
            std::string().swap(link.in);
            link.out.bytes += plainAnswer(503, "Service Unavailable");
            link.closeAfterOut = true;
        } else if (state == RequestFramer::State::Incomplete) {
            if (link.ended)
                return Next::Close;
            if (link.framer.started() && !wasStarted)
                link.since = Clock::now();
            if (link.framer.takeContinue()) {
                link.out.bytes = "HTTP/1.1 100 Continue\r\n\r\n";
                link.mode = Link::Mode::Writing;
                continue;
            }
            return Next::Wait;
        } else if (state == RequestFramer::State::Refused) {
            link.out.bytes += plainAnswer(link.framer.status(), link.framer.reason());
            link.closeAfterOut = true;
        } else {
            {
                // cpp-httplib reads the body into a copy of its own while the request is
                // handled: counted too, so that bodies still arriving find less room meanwhile.
                const std::string_view body = link.framer.body(link.in);
                cover(link, link.in.size() + body.size(), true);
                RequestStream stream(link.fd, link.framer.head(), body, link.out);
                link.closeAfterOut = !m_serveOne(stream);
            }
            link.in.erase(0, link.framer.consumed());
            if (link.in.empty() && link.in.capacity() > kReadPiece)
                std::string().swap(link.in);
            else if (link.in.capacity() > 2 * link.in.size() + kReadPiece)
                link.in.shrink_to_fit();
            link.framer.reset();
            // A client that sent its last request and closed its side still gets the answer.
            link.closeAfterOut = link.closeAfterOut || (link.ended && link.in.empty());
        }
        cover(link, link.in.size() + link.out.bytes.size(), true);
        link.mode = Link::Mode::Writing;
        link.since = Clock::now();
    }
}

} // namespace sandbox
