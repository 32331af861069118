#include "ConnectionLoop.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>

namespace sandbox {

ConnectionLoop::ConnectionLoop(ServeOne serveOne, const Limits& limits)
    : m_serveOne(std::move(serveOne))
    , m_limits(limits)
    , m_epoll(epoll_create1(EPOLL_CLOEXEC))
    , m_wakeUp(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , m_lastSweep(std::chrono::steady_clock::now()) {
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

void ConnectionLoop::add(std::unique_ptr<SocketStream> stream) {
    auto link = std::make_unique<Link>();
    link->stream = std::move(stream);
    wait(std::move(link));
}

void ConnectionLoop::wait(std::unique_ptr<Link> link) {
    std::unique_ptr<Link> dropped; // closed once the lock is released
    std::lock_guard lock(m_mutex);
    if (m_stopped)
        return;
    if (!link->registered)
        link->heard = ++m_heard;
    if (m_waiting.size() >= m_limits.mostIdle) {
        const auto oldest =
            std::min_element(m_waiting.begin(), m_waiting.end(), [](const auto& a, const auto& b) {
                return a.second->heard < b.second->heard;
            });
        if (oldest == m_waiting.end() || link->heard < oldest->second->heard) {
            // The one coming back has been quiet the longest: it is the one beyond the most.
            dropped = std::move(link);
            return;
        }
        dropped = std::move(oldest->second);
        m_waiting.erase(oldest);
    }
    Link* key = link.get();
    link->since = std::chrono::steady_clock::now();
    epoll_event event{};
    // One-shot: a request wakes exactly one worker, and the connection is out of the set until
    // that worker puts it back.
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
    event.data.ptr = key;
    const int fd = link->stream->socket();
    const bool ok =
        epoll_ctl(m_epoll, link->registered ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &event) == 0;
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
        for (const auto& [link, stream] : m_answering)
            stream->stopReading();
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

void ConnectionLoop::closeQuiet() {
    std::vector<std::unique_ptr<Link>> closing;
    std::lock_guard lock(m_mutex);
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastSweep < std::chrono::seconds(1))
        return;
    m_lastSweep = now;
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (now - it->second->since >= m_limits.idleTime) {
            closing.push_back(std::move(it->second));
            it = m_waiting.erase(it);
        } else {
            ++it;
        }
    }
}

void ConnectionLoop::work() {
    for (;;) {
        epoll_event event{};
        const int n = epoll_wait(m_epoll, &event, 1, 1000);
        std::unique_ptr<Link> link;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopped)
                return;
            if (n == 1 && event.data.ptr) {
                // Absent when it was closed for being quiet just as it spoke.
                const auto it = m_waiting.find(static_cast<Link*>(event.data.ptr));
                if (it != m_waiting.end()) {
                    link = std::move(it->second);
                    m_waiting.erase(it);
                    link->heard = ++m_heard;
                    m_answering.emplace(link.get(), link->stream.get());
                    // Someone must stay in epoll_wait while this one answers.
                    if (++m_busy >= m_workers.size() && m_workers.size() < m_limits.mostWorkers)
                        spawnLocked();
                }
            }
        }
        if (link)
            answer(std::move(link));
        closeQuiet();
    }
}

void ConnectionLoop::answer(std::unique_ptr<Link> link) {
    bool keep = true;
    // Requests already read into the buffer raise no new event: answer them all here.
    do {
        keep = m_serveOne(*link->stream);
    } while (keep && link->stream->hasBufferedInput());
    {
        std::lock_guard lock(m_mutex);
        m_answering.erase(link.get());
        --m_busy;
        if (m_stopped)
            keep = false;
    }
    if (keep)
        wait(std::move(link));
}

} // namespace sandbox
