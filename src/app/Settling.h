#pragma once

#include <functional>

namespace kit {
class ManualClock;
}

namespace app {

// Lets the app run for the given seconds on its own event loop, in real time, or by advancing the
// manual clock when one is installed.
void waitOnEventLoop(double seconds);

// A wait for a run on the manual clock that draws the same on every machine: before time moves
// on, and at every 20 ms of it, every network answer in flight is let arrive (within a real-time
// limit), so each lands at the same app time whatever the machine's speed.
std::function<void(double seconds)> settlingWaiter(kit::ManualClock* clock);

// Whether the app still waits on something from outside: a request of its network managers
// without its answer, or a downloaded picture being decoded on the worker threads.
bool appBusy();

} // namespace app
