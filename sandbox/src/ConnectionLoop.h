#pragma once

#include "SocketStream.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace sandbox {

// The open connections of a server and the threads that answer them. Connections wait for
// their next request in one epoll set, and the worker threads wait on that set: the thread that
// wakes for a request is the one that answers it, and a quiet connection holds no thread, so
// however many connections clients keep open, a new request never waits for a worker that is
// only watching a silent socket. A worker that finds every other worker busy (a slow upload, a
// client sending half a request) starts one more, up to a ceiling. A connection quiet for
// longer than the idle time, or beyond the most that may wait, is closed, the oldest first.
class ConnectionLoop {
public:
    struct Limits {
        std::chrono::seconds idleTime{60};
        size_t mostIdle = 512;
        size_t initialWorkers = 4;
        size_t mostWorkers = 64;
    };
    // Answers one request of the connection; false when it must be closed.
    using ServeOne = std::function<bool(SocketStream&)>;

    ConnectionLoop(ServeOne serveOne, const Limits& limits);
    ~ConnectionLoop();
    ConnectionLoop(const ConnectionLoop&) = delete;
    ConnectionLoop& operator=(const ConnectionLoop&) = delete;

    // Takes a new connection; after stop() it is closed at once.
    void add(std::unique_ptr<SocketStream> stream);
    // Closes the waiting connections, ends the reading of the ones being answered (their
    // answers still go out) and joins the workers.
    void stop();
    size_t waitingCount() const;

private:
    struct Link {
        std::unique_ptr<SocketStream> stream;
        std::chrono::steady_clock::time_point since;
        // When it last arrived or spoke, as a rank: the order the clients see. A worker puts a
        // connection back only after its answer has gone out, so the order of putting back is
        // not the order of being quiet.
        uint64_t heard = 0;
        bool registered = false; // in the epoll set, armed or not
    };

    void wait(std::unique_ptr<Link> link);
    void work();
    void answer(std::unique_ptr<Link> link);
    void closeQuiet();
    void spawnLocked();

    ServeOne m_serveOne;
    const Limits m_limits;
    int m_epoll = -1;
    int m_wakeUp = -1; // an eventfd written once at stop; level-triggered, it wakes every worker
    mutable std::mutex m_mutex;
    std::unordered_map<Link*, std::unique_ptr<Link>> m_waiting;
    std::unordered_map<Link*, SocketStream*> m_answering;
    std::vector<std::thread> m_workers;
    size_t m_busy = 0;
    uint64_t m_heard = 0;
    bool m_stopped = false;
    std::chrono::steady_clock::time_point m_lastSweep;
};

} // namespace sandbox
