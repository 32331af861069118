#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QTimer;

namespace kit {

// The app's only source of time. By default it follows the Qt event loop; a test installs a
// ManualClock and then time moves only when the test advances it.
class Clock {
public:
    // Milliseconds on a monotonic scale (manual clock: since it was installed).
    static qint64 nowMs();
    // Milliseconds on the machine's own monotonic clock, whichever clock the app runs on: for the
    // few waits that must end in real time however app time moves (a script's patience).
    static qint64 realNowMs();
    static bool isManual();
};

// A one-shot or repeating timer on the main thread.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);
    ~Timer() override;

    void start(double seconds, bool repeats, std::function<void()> onFire);
    void stop();
    bool isActive() const { return m_active; }
    double interval() const { return m_seconds; }
    bool repeats() const { return m_repeats; }

private:
    friend class ManualClock;
    void fire();

    std::function<void()> m_onFire;
    double m_seconds = 0;
    bool m_repeats = false;
    bool m_active = false;
    quint64 m_generation = 0;
    QTimer* m_qtimer = nullptr;
};

// Runs fn after the delay on the main thread, unless context is destroyed first.
void after(double seconds, QObject* context, std::function<void()> fn);

// Queues fn to run on the main thread after the current work, unless context is destroyed first.
// Safe to call from any thread.
void post(QObject* context, std::function<void()> fn);

// Test time: install() before the code under test starts timers, then advance().
class ManualClock {
public:
    ManualClock();
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    // Moves time forward; due timers and delayed calls fire in time order, queued calls run
    // first and after every firing, and Qt animations advance with it.
    void advance(double seconds);
    // Runs queued calls (and Qt's own posted events) without moving time.
    void flush();
    qint64 nowMs() const;
    static ManualClock* current();

private:
    friend class Timer;
    friend void after(double, QObject*, std::function<void()>);
    friend void post(QObject*, std::function<void()>);
    struct State;
    std::unique_ptr<State> d;
};

} // namespace kit
