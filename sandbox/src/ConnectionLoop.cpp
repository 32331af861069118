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
#include <cstdint>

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

std::string answer(int status, const std::string& reason, const std::string& type,
                   const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + ' ' + reason + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
}

std::string plainAnswer(int status, const std::string& reason) {
    return answer(status, reason, "text/plain", reason + '\n');
}

} // namespace

struct ConnectionLoop::Link {
    enum class Mode { Reading, Writing, Lingering };
    enum class Read { Got, Drained, Failed };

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
    // What the connection's request holds: its unread bytes and the framer's copies of its head.
    size_t holding() const { return in.size() + framer.heldBytes(); }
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
    // Takes one piece of what has arrived.
    Read read() {
        char piece[kReadPiece];
        for (;;) {
            const ssize_t n = ::recv(fd, piece, sizeof piece, 0);
            if (n > 0) {
                in.append(piece, size_t(n));
                return Read::Got;
            }
            if (n == 0) {
                ended = true;
                return Read::Drained;
            }
            if (errno != EINTR)
                return errno == EAGAIN || errno == EWOULDBLOCK ? Read::Drained : Read::Failed;
        }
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
    // When the request arriving started, in nanoseconds of the steady clock (0: none is
    // arriving); read by other workers making room, for which an order seen a moment late does.
    std::atomic<uint64_t> arriving{0};
    uint64_t startedAt() const { return arriving.load(std::memory_order_relaxed); }
    void arrive(uint64_t at) { arriving.store(at, std::memory_order_relaxed); }
    bool declaredChecked = false; // the declared body was weighed against the budget
    bool parked = false;          // waits, its socket not armed, for room in the budget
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
    // Sized once for every worker there may be: workers keep their slot while others start.
    m_handling.resize(std::max({size_t(1), m_limits.initialWorkers, m_limits.mostWorkers}));
    while (m_workers.size() < std::max<size_t>(1, m_limits.initialWorkers))
        spawnLocked();
}

ConnectionLoop::~ConnectionLoop() {
    stop();
    ::close(m_wakeUp);
    ::close(m_epoll);
}

void ConnectionLoop::spawnLocked() {
    m_workers.emplace_back([this, worker = m_workers.size()] { work(worker); });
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

ConnectionLoop::Room ConnectionLoop::makeRoom(Link& link, size_t bytes) {
    if (cover(link, bytes, false))
        return Room::Enough;
    // Bytes before a request starts (blank lines) give way to every request.
    const uint64_t started = link.startedAt() ? link.startedAt() : UINT64_MAX;
    std::vector<std::unique_ptr<Link>> givingWay;
    bool laterBusy = false;
    {
        std::lock_guard lock(m_mutex);
        // What other workers are taking out to refuse is not seen here, but is being freed.
        laterBusy = m_givingWay > 0;
        std::vector<Link*> later;
        for (const auto& [key, other] : m_waiting) {
            if (other->startedAt() > started)
                later.push_back(key);
        }
        std::sort(later.begin(), later.end(),
                  [](const Link* a, const Link* b) { return a->startedAt() > b->startedAt(); });
        const size_t more = bytes - link.charged;
        size_t freed = 0;
        for (Link* key : later) {
            if (m_held - std::min(freed, m_held.load()) + more <= m_limits.mostHeldBytes)
                break;
            const auto it = m_waiting.find(key);
            freed += it->second->charged;
            givingWay.push_back(std::move(it->second));
            m_waiting.erase(it);
        }
        laterBusy =
            laterBusy || std::any_of(m_handling.begin(), m_handling.end(), [&](const Link* other) {
                return other && other->startedAt() > started;
            });
        m_givingWay += givingWay.size();
    }
    if (!givingWay.empty()) {
        for (std::unique_ptr<Link>& other : givingWay)
            refuse(*other, 503, "Service Unavailable");
        std::vector<std::unique_ptr<Link>> dropped; // closed once the lock is released
        std::lock_guard lock(m_mutex);
        for (std::unique_ptr<Link>& other : givingWay)
            dropped.push_back(waitLocked(std::move(other), true));
        m_givingWay -= givingWay.size();
    }
    if (cover(link, bytes, false))
        return Room::Enough;
    return laterBusy ? Room::Later : Room::None;
}

void ConnectionLoop::refuse(Link& link, int status, const char* reason) {
    std::string().swap(link.in);
    link.arrive(0);
    link.parked = false;
    link.out.bytes += plainAnswer(status, reason);
    link.closeAfterOut = true;
    link.mode = Link::Mode::Writing;
    link.since = Clock::now();
    cover(link, link.out.bytes.size(), true);
}

void ConnectionLoop::wait(std::unique_ptr<Link> link) {
    std::unique_ptr<Link> dropped; // closed once the lock is released
    std::lock_guard lock(m_mutex);
    dropped = waitLocked(std::move(link), true);
}

std::unique_ptr<ConnectionLoop::Link> ConnectionLoop::waitLocked(std::unique_ptr<Link> link,
                                                                 bool armed) {
    if (m_stopped)
        return link;
    Link* key = link.get();
    link->parked = !armed;
    bool ok = true;
    if (armed) {
        epoll_event event{};
        // One-shot: an event wakes exactly one worker, and the connection is out of the set until
        // that worker puts it back.
        event.events =
            (link->mode == Link::Mode::Writing ? EPOLLOUT : EPOLLIN | EPOLLRDHUP) | EPOLLONESHOT;
        event.data.ptr = key;
        ok = epoll_ctl(m_epoll, link->registered ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, link->fd,
                       &event) == 0;
        link->registered = true;
    }
    if (!ok)
        return link;
    m_waiting.emplace(key, std::move(link));
    return nullptr;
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
        std::vector<Link*> idle;
        for (auto it = m_waiting.begin(); it != m_waiting.end();) {
            Link& link = *it->second;
            const Duration allowed = link.mode == Link::Mode::Writing     ? m_limits.answerTime
                                     : link.mode == Link::Mode::Lingering ? kLingerTime
                                     : link.framer.started()              ? m_limits.requestTime
                                                                          : m_limits.idleTime;
            if (now - link.since >= allowed) {
                closing.push_back(std::move(it->second));
                it = m_waiting.erase(it);
                continue;
            }
            if (link.parked) {
                epoll_event event{};
                event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
                event.data.ptr = &link;
                link.parked = false;
                epoll_ctl(m_epoll, EPOLL_CTL_MOD, link.fd, &event);
            }
            if (!link.inUse() && now - link.since >= m_limits.idleAfter)
                idle.push_back(&link);
            ++it;
        }
        // A burst of new connections passes the most that may be open before any of them is
        // idle, when no new one comes any more to make room: they are closed once they are.
        const size_t open = m_waiting.size() + m_busy;
        if (open > m_limits.mostOpen && !idle.empty()) {
            const size_t excess = std::min(open - m_limits.mostOpen, idle.size());
            std::partial_sort(idle.begin(), idle.begin() + long(excess), idle.end(),
                              [](const Link* a, const Link* b) { return a->since < b->since; });
            for (size_t i = 0; i < excess; ++i) {
                const auto it = m_waiting.find(idle[i]);
                closing.push_back(std::move(it->second));
                m_waiting.erase(it);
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

void ConnectionLoop::work(size_t worker) {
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
                    m_handling[worker] = link.get();
                    // Someone must stay in epoll_wait while this one works.
                    if (++m_busy >= m_workers.size() && m_workers.size() < m_limits.mostWorkers)
                        spawnLocked();
                }
            }
        }
        if (link) {
            const Next next = handle(*link);
            bool stopped = false;
            std::unique_ptr<Link> dropped; // closed once the lock is released
            {
                // Put back as it stops being handled, so that a worker making room always sees
                // it, as waiting or as handled.
                std::lock_guard lock(m_mutex);
                --m_busy;
                m_handling[worker] = nullptr;
                stopped = m_stopped;
                if (!stopped && next != Next::Close)
                    dropped = waitLocked(std::move(link), next == Next::Wait);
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
            }
            link.reset();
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
            cover(link, link.holding(), true);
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
            Link::Read read = Link::Read::Got;
            while (read == Link::Read::Got) {
                read = link.read();
                link.in.clear();
            }
            return read == Link::Read::Failed || link.ended ? Next::Close : Next::Wait;
        }

        const bool wasStarted = link.framer.started();
        // A piece at a time, each looked at by the framer and counted before the next is read: a
        // request is refused at the piece that passes a limit, not after all of it has been held.
        RequestFramer::State state = RequestFramer::State::Incomplete;
        Room room = Room::Enough;
        bool tooLarge = false;
        for (;;) {
            state = link.framer.frame(link.in);
            if (!link.startedAt() && link.framer.started())
                link.arrive(uint64_t(Clock::now().time_since_epoch().count()));
            if (state != RequestFramer::State::Incomplete) {
                cover(link, link.holding(), true);
                break;
            }
            room = makeRoom(link, link.holding());
            if (room != Room::Enough)
                break;
            if (const size_t declared = link.framer.declaredBytes();
                declared > 0 && !link.declaredChecked) {
                link.declaredChecked = true;
                if (m_held - link.charged + declared > m_limits.mostHeldBytes) {
                    tooLarge = true;
                    break;
                }
            }
            // Room for the whole body at once, rather than grown (and copied, the old and the new
            // held together) again and again as it arrives: the pages not yet written take no
            // memory. A piece read past the request (the next one, or framing not yet cut out)
            // fits too.
            if (const size_t most = link.framer.mostBytes(); most > link.in.capacity())
                link.in.reserve(most + kReadPiece);
            const Link::Read read = link.read();
            if (read == Link::Read::Failed)
                return Next::Close;
            if (read == Link::Read::Drained)
                break;
        }
        if (link.framer.started() && !wasStarted)
            link.since = Clock::now();
        if (tooLarge || room == Room::None) {
            refuse(link, 503, "Service Unavailable");
        } else if (room == Room::Later) {
            // What it read last stays counted while it waits.
            cover(link, link.holding(), true);
            return Next::Park;
        } else if (state == RequestFramer::State::Incomplete) {
            if (link.ended)
                return Next::Close;
            if (link.framer.takeContinue()) {
                link.out.bytes = "HTTP/1.1 100 Continue\r\n\r\n";
                link.mode = Link::Mode::Writing;
                continue;
            }
            return Next::Wait;
        } else if (state == RequestFramer::State::Refused) {
            const RequestFramer::PathRule* rule = link.framer.rule();
            if (link.framer.status() == 413 && rule && !rule->tooLargeBody.empty())
                link.out.bytes +=
                    answer(413, link.framer.reason(), rule->tooLargeType, rule->tooLargeBody);
            else
                link.out.bytes += plainAnswer(link.framer.status(), link.framer.reason());
            link.closeAfterOut = true;
        } else {
            link.arrive(0);
            {
                // cpp-httplib reads the body into a copy of its own while the request is
                // handled, unless its handler reads it as it goes: counted too, so that bodies
                // still arriving find less room meanwhile.
                const std::string_view body = link.framer.body(link.in);
                const RequestFramer::PathRule* rule = link.framer.rule();
                const bool copied = !(rule && rule->readAsItGoes);
                cover(link, link.holding() + (copied ? body.size() : 0), true);
                RequestStream stream(link.fd, link.framer.head(), body, link.out);
                link.closeAfterOut = !m_serveOne(stream);
            }
            link.in.erase(0, link.framer.consumed());
            if (link.in.empty() && link.in.capacity() > kReadPiece)
                std::string().swap(link.in);
            else if (link.in.capacity() > 2 * link.in.size() + kReadPiece)
                link.in.shrink_to_fit();
            link.framer.reset();
            link.declaredChecked = false;
            // A client that sent its last request and closed its side still gets the answer.
            link.closeAfterOut = link.closeAfterOut || (link.ended && link.in.empty());
        }
        link.arrive(0);
        cover(link, link.holding() + link.out.bytes.size(), true);
        link.mode = Link::Mode::Writing;
        link.since = Clock::now();
    }
}

} // namespace sandbox
