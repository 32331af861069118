#pragma once

#include "RequestFramer.h"
#include "RequestStream.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace sandbox {

// The open connections of a server and the threads that answer them. Every socket is
// non-blocking and waits in one epoll set; the worker threads wait on that set, and a worker
// woken for a connection takes what has arrived, answers a request only once all of it is there
// (RequestFramer), and sends what the socket takes, then puts the connection back. So no worker
// ever waits for a client: clients that send a byte a second, or never read their answers, hold
// no thread, and a new client is answered whatever the others do. A worker that finds every
// other busy (a slow handler) starts one more, up to a ceiling.
//
// A request must arrive whole within its time from its first byte, and an answer be taken
// within its time; else the connection is closed. A connection between requests is closed when
// quiet for the idle time; beyond the most that may be open, those quiet for a moment (idle, not
// in use) are closed to make room, the longest quiet first, as each new one comes and, for a
// burst of new connections that were not yet idle then, once they are. When a new connection leaves
// fewer than the spare descriptors free, the oldest connection that is idle or still sending its
// request is closed, so that the next client can be taken at all. A refused request is answered and
// the connection closed, since where the next request would start is unknown.
//
// The bytes held by all connections together, requests arriving and answers leaving, have one
// budget, counted as the bytes arrive: a head alone holds no more than its own bytes, whatever
// body it declares. A declared body that what is left of the budget cannot take is refused with
// 503 at its head. When the budget runs short while requests arrive, the requests that started
// later give way to the earlier ones (refused with 503, youngest first), so that the earliest
// arrive whole rather than all of them holding a part and none finishing. A body is held once,
// where it arrived; an answer's file part is sent from the file. Once the load has gone, the
// freed memory is given back to the system.
class ConnectionLoop {
public:
    using Duration = std::chrono::milliseconds;
    struct Limits {
        Duration idleTime{60'000};
        Duration requestTime{20'000}; // a whole request, head and body, from its first byte
        Duration answerTime{20'000};  // for the client to take an answer
        Duration idleAfter{1'000};    // quiet this long between requests: idle, may be closed
        size_t mostOpen = 512;
        size_t mostHeldBytes = 128 * 1024 * 1024;
        size_t spareDescriptors = 32;
        size_t initialWorkers = 4;
        size_t mostWorkers = 64;
        RequestFramer::Limits requests;
    };
    // Answers one whole request into the stream; false when the connection must close after the
    // answer.
    using ServeOne = std::function<bool(RequestStream&)>;

    ConnectionLoop(ServeOne serveOne, const Limits& limits);
    ~ConnectionLoop();
    ConnectionLoop(const ConnectionLoop&) = delete;
    ConnectionLoop& operator=(const ConnectionLoop&) = delete;

    // Takes a new connection (its socket is made non-blocking); after stop() it is closed at once.
    void add(int fd);
    // Closes the waiting connections, lets the answers being made go out and joins the workers.
    void stop();
    size_t waitingCount() const;
    // The bytes of requests and answers the connections hold now.
    size_t heldBytes() const { return m_held; }

private:
    struct Link;
    enum class Next { Wait, Park, Close };
    enum class Room { Enough, Later, None };

    // Puts a new link among the waiting ones, its socket armed.
    void wait(std::unique_ptr<Link> link);
    // Puts the link back among the waiting ones with the lock held, its socket armed for what it
    // waits for, or not armed when `armed` is false (until the next sweep arms it); gives the link
    // back when it cannot wait (to be closed once the lock is released).
    std::unique_ptr<Link> waitLocked(std::unique_ptr<Link> link, bool armed);
    void work(size_t worker);
    Next handle(Link& link);
    // Brings the link's share of the budget to `bytes`; false, and the share unchanged, when the
    // budget cannot give that much and `always` is not set.
    bool cover(Link& link, size_t bytes, bool always);
    // Brings the share to `bytes`, making room by refusing waiting requests that started later
    // than the link's. Later: there is no room now, but requests that started later are being
    // read by other workers and will give way.
    Room makeRoom(Link& link, size_t bytes);
    void refuse(Link& link, int status, const char* reason);
    void sweep();
    void spawnLocked();

    ServeOne m_serveOne;
    const Limits m_limits;
    int m_epoll = -1;
    int m_wakeUp = -1; // an eventfd written once at stop; level-triggered, it wakes every worker
    mutable std::mutex m_mutex;
    std::unordered_map<Link*, std::unique_ptr<Link>> m_waiting;
    std::vector<std::thread> m_workers;
    size_t m_busy = 0;
    std::vector<Link*> m_handling; // by worker: the link it handles, or null
    size_t m_givingWay = 0;        // links taken out by a worker making room, to be refused
    // Descriptors the process holds besides its connections, as last seen near the limit.
    size_t m_otherDescriptors = 0;
    bool m_stopped = false;
    std::atomic<std::chrono::steady_clock::time_point> m_nextSweep;
    std::atomic<size_t> m_held{0};
    std::atomic<bool> m_trimDue{false}; // a load has held enough to be worth giving back
};

} // namespace sandbox
