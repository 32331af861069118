#include "app/Settling.h"

#include "kit/core/Clock.h"
#include "kit/network/NetworkAccess.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>

namespace app {

namespace {

constexpr double kSettleStepSeconds = 0.02;
// How long, in real time, one settling waits for answers at most.
constexpr qint64 kSettleLimitMs = 60000;

// Runs real events until nothing is left in flight: two quiet rounds in a row, since an answer
// handled in one round may start the next request.
void settle(kit::ManualClock* clock) {
    const qint64 limit = kit::Clock::realNowMs() + kSettleLimitMs;
    int quiet = 0;
    while (quiet < 2) {
        if (kit::Clock::realNowMs() > limit) {
            // Time moves on regardless; the pictures may then differ from run to run.
            std::fprintf(stderr, "script: answers still outstanding after %lld s\n",
                         static_cast<long long>(kSettleLimitMs / 1000));
            return;
        }
        const bool busy = appBusy();
        QCoreApplication::processEvents(busy ? QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents
                                             : QEventLoop::AllEvents,
                                        10);
        clock->flush();
        quiet = busy ? 0 : quiet + 1;
    }
}

} // namespace

void waitOnEventLoop(double seconds) {
    // Under a test's manual clock a real wait would never end: time moves only when advanced.
    if (kit::ManualClock* clock = kit::ManualClock::current()) {
        clock->advance(seconds);
        return;
    }
    QEventLoop loop;
    kit::after(seconds, &loop, [&loop] { loop.quit(); });
    loop.exec();
}

std::function<void(double seconds)> settlingWaiter(kit::ManualClock* clock) {
    return [clock](double seconds) {
        settle(clock);
        for (double left = seconds; left > 1e-9; left -= kSettleStepSeconds) {
            clock->advance(std::min(kSettleStepSeconds, left));
            settle(clock);
        }
    };
}

bool appBusy() {
    return !kit::NetworkAccess::repliesInFlight().isEmpty() ||
           QThreadPool::globalInstance()->activeThreadCount() > 0;
}

} // namespace app
