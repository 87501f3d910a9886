#pragma once

#include <cstdint>
#include <functional>

// Yielding during long operations: pending events run (repaints, timers,
// deferred deletions), user input does not, so no click or key can start a
// second operation or close a window while one is running. The input kept
// back reaches its widgets at the next pass of the event loop that admits
// it: every yield leaves the loop woken for that pass.
namespace events {

// Lets pending events run now.
void yield();

// Long work (a calculation, a writer of many rows) calls this for every
// small piece of its work: pending events run only when at least
// YieldIntervalMs have passed since the last yield of either kind. The
// window then repaints and the progress bar moves as often as a user can
// see, while a row costs a look at the clock instead of a pass over the
// event queue, which would cost more than the row itself.
void yieldWhenDue();
constexpr int64_t YieldIntervalMs = 15;

// Waits the given time while yielding the same way.
void pause(int milliseconds);

// Called after every yield, once its events have run: benchmarks measure
// the gaps between yields with it. Empty removes it.
void setYieldObserver(std::function<void()> observer);

// The monotonic clock in milliseconds that the interval is measured by;
// tests set one they move by hand. Empty restores the real one.
void setClock(std::function<int64_t()> clock);

}  // namespace events
