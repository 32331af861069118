/*
 * Gives timers, delayed calls and posted calls one time source, switching from real Qt timers to a
 * manual clock that tests step forward. While a ManualClock exists, the last one constructed,
 * Timer::start, after and post record entries instead; advance runs due entries in time order and
 * flush runs posted ones. A generation number, bumped by stop, ties timers to their entries, so a
 * stopped or restarted timer's old entries are skipped. An installed animation driver makes Qt
 * animations follow manual time.
 */
#include "kit/core/Clock.h"

#include <QAbstractAnimation>
#include <QAnimationDriver>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>
#include <deque>
#include <map>
#include <mutex>

namespace kit {

namespace {

ManualClock* g_manual = nullptr;

// Negative delays clamp to 0; 0.0015 s rounds to 2 ms.
qint64 toMs(double seconds) { return std::max<qint64>(0, std::llround(seconds * 1000.0)); }

// Started on first use, so real time counts from the first read.
QElapsedTimer& realElapsed()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

// Drives Qt's animations from the manual clock.
class ManualAnimationDriver : public QAnimationDriver {
public:
    explicit ManualAnimationDriver(const ManualClock* clock) : m_clock(clock) {}
    // Qt adds this to the time at which the driver started, so it counts from that start.
    qint64 elapsed() const override { return m_clock->nowMs() - m_startMs; }

protected:
    void start() override
    {
        m_startMs = m_clock->nowMs();
        QAnimationDriver::start();
    }

private:
    const ManualClock* m_clock;
    qint64 m_startMs = 0;
};

} // namespace

struct ManualClock::State {
    struct Entry {
        QPointer<QObject> context;
        // Tells a call given no context, which always runs, from one whose context was destroyed,
        // which is skipped.
        bool hasContext = false;
        std::function<void()> fn;
        QPointer<Timer> timer;
        bool isTimer = false;
        quint64 generation = 0;
    };
    qint64 now = 0;
    quint64 sequence = 0;
    // Keyed by due time then sequence, so entries due in the same millisecond run in the order
    // they were scheduled.
    std::map<std::pair<qint64, quint64>, Entry> due;
    std::mutex queueMutex;
    std::deque<Entry> queued;
    std::unique_ptr<ManualAnimationDriver> driver;
    // Qt measures animations on a real clock whenever its driver is stopped, so one endless idle
    // animation keeps the driver running, and every animation on manual time, for the clock's life.
    std::unique_ptr<QVariantAnimation> keepDriverRunning;

    void schedule(qint64 at, Entry entry) { due.emplace(std::make_pair(at, sequence++), std::move(entry)); }
};

qint64 Clock::nowMs()
{
    if (g_manual)
        return g_manual->nowMs();
    return realElapsed().elapsed();
}

qint64 Clock::realNowMs() { return realElapsed().elapsed(); }

bool Clock::isManual() { return g_manual != nullptr; }

Timer::Timer(QObject* parent) : QObject(parent) {}

Timer::~Timer() { stop(); }

void Timer::start(double seconds, bool repeats, std::function<void()> onFire)
{
    stop();
    m_onFire = std::move(onFire);
    m_seconds = seconds;
    m_repeats = repeats;
    m_active = true;
    if (g_manual) {
        ManualClock::State::Entry entry;
        entry.timer = this;
        entry.isTimer = true;
        entry.generation = m_generation;
        // A repeating timer gets one entry here; advance schedules each following firing.
        g_manual->d->schedule(g_manual->nowMs() + toMs(seconds), std::move(entry));
        return;
    }
    if (!m_qtimer) {
        m_qtimer = new QTimer(this);
        m_qtimer->setTimerType(Qt::PreciseTimer);
        connect(m_qtimer, &QTimer::timeout, this, &Timer::fire);
    }
    m_qtimer->setSingleShot(!repeats);
    m_qtimer->start(int(toMs(seconds)));
}

void Timer::stop()
{
    m_active = false;
    // Bumping the generation voids every entry already scheduled for this timer on the manual
    // clock.
    ++m_generation;
    if (m_qtimer)
        m_qtimer->stop();
}

void Timer::fire()
{
    if (!m_repeats)
        m_active = false;
    // The callback may stop, restart or delete this timer.
    auto fn = m_onFire;
    if (fn)
        fn();
}

void after(double seconds, QObject* context, std::function<void()> fn)
{
    if (g_manual) {
        ManualClock::State::Entry entry;
        entry.context = context;
        entry.hasContext = context != nullptr;
        entry.fn = std::move(fn);
        g_manual->d->schedule(g_manual->nowMs() + toMs(seconds), std::move(entry));
        return;
    }
    // With no context the call is bound to the application object.
    QTimer::singleShot(int(toMs(seconds)), context ? context : qApp, std::move(fn));
}

void post(QObject* context, std::function<void()> fn)
{
    if (g_manual) {
        ManualClock::State::Entry entry;
        entry.context = context;
        entry.hasContext = context != nullptr;
        entry.fn = std::move(fn);
        // Only the posted queue is guarded by the mutex; the due map is not.
        std::lock_guard lock(g_manual->d->queueMutex);
        g_manual->d->queued.push_back(std::move(entry));
        return;
    }
    QMetaObject::invokeMethod(context ? context : qApp, std::move(fn), Qt::QueuedConnection);
}

ManualClock::ManualClock() : d(std::make_unique<State>())
{
    g_manual = this;
    d->driver = std::make_unique<ManualAnimationDriver>(this);
    d->driver->install();
    d->keepDriverRunning = std::make_unique<QVariantAnimation>();
    d->keepDriverRunning->setStartValue(0.0);
    d->keepDriverRunning->setEndValue(1.0);
    d->keepDriverRunning->setDuration(1000);
    d->keepDriverRunning->setLoopCount(-1);
    d->keepDriverRunning->start();
}

ManualClock::~ManualClock()
{
    d->keepDriverRunning.reset();
    d->driver->uninstall();
    if (g_manual == this)
        g_manual = nullptr;
}

ManualClock* ManualClock::current() { return g_manual; }

qint64 ManualClock::nowMs() const { return d->now; }

void ManualClock::flush()
{
    // Qt's own queued work (animation starts, deferred deletes) can queue more of it, so a few
    // rounds are run; calls queued through post() run until none is left.
    const auto sendQtEvents = [] {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    // Capped at 10000 calls, so posts that keep posting more cannot loop forever.
    for (int round = 0; round < 10000; ++round) {
        sendQtEvents();
        State::Entry entry;
        {
            std::lock_guard lock(d->queueMutex);
            if (d->queued.empty())
                break;
            entry = std::move(d->queued.front());
            d->queued.pop_front();
        }
        if (entry.hasContext && !entry.context)
            continue;
        entry.fn();
    }
    sendQtEvents();
}

void ManualClock::advance(double seconds)
{
    // The target is fixed from the clock's time at the call, before flush runs anything.
    const qint64 target = d->now + toMs(seconds);
    flush();
    // Each entry due at or before the target runs with the clock set to its due time, after the
    // animation driver steps there. Example: at 0 ms, advance(1) with a timer due at 300 and a
    // call due at 700 runs the timer at 300, the call at 700, and ends at 1000.
    while (!d->due.empty() && d->due.begin()->first.first <= target) {
        // Extracted before it runs, so entries its callback schedules up to the target also run in
        // this call.
        auto node = d->due.extract(d->due.begin());
        d->now = std::max(d->now, node.key().first);
        d->driver->advance();
        State::Entry& entry = node.mapped();
        if (entry.isTimer) {
            Timer* timer = entry.timer;
            // Skipped when the timer is gone, was stopped or restarted since this entry was made,
            // or is a one-shot that already fired.
            if (!timer || timer->m_generation != entry.generation || !timer->m_active)
                continue;
            if (timer->m_repeats) {
                State::Entry next;
                next.timer = timer;
                next.isTimer = true;
                next.generation = entry.generation;
                // Scheduled before fire(), so a callback that stops the timer voids it through the
                // generation; a zero interval becomes 1 ms so the loop still moves forward.
                d->schedule(d->now + std::max<qint64>(1, toMs(timer->m_seconds)), std::move(next));
            }
            timer->fire();
        } else if (!entry.hasContext || entry.context) {
            entry.fn();
        }
        // Posted work runs before the next due entry.
        flush();
    }
    // Time ends exactly at the target even when nothing was due.
    d->now = target;
    d->driver->advance();
    flush();
}

} // namespace kit
