#pragma once

// Yielding during long operations: pending events run (repaints, timers,
// deferred deletions), user input does not, so no click or key can start a
// second operation or close a window while one is running.
namespace events {
void yield();
// Waits the given time while yielding the same way.
void pause(int milliseconds);
}  // namespace events
