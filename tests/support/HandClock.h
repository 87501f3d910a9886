#pragma once

#include "EventPump.h"

#include <QTimer>
#include <cstdint>

// The clock by which events::yieldWhenDue() measures its interval, moved by
// the test: the interval passes when the test says so, never by itself.
// With everyLookDue set, every look at the clock finds a whole interval
// passed since the last one, so that every chance to yield is taken.
class HandClock {
public:
    HandClock()
    {
        events::setClock([this] {
            if (everyLookDue)
                m_ms += events::YieldIntervalMs;
            return m_ms;
        });
        events::yield();  // the interval starts now
    }
    ~HandClock() { events::setClock({}); }
    HandClock(const HandClock&) = delete;
    HandClock& operator=(const HandClock&) = delete;

    void advance(int64_t ms) { m_ms += ms; }
    bool everyLookDue = false;

private:
    int64_t m_ms = 1000;
};

// Counts the event loop's turns while it lives (the ticks of a zero-interval
// timer): work that yields lets it count, work that does not leaves it still.
class LoopTurns {
public:
    LoopTurns()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ++m_turns; });
        m_timer.start();
    }
    int count() const { return m_turns; }
    void stop() { m_timer.stop(); }

private:
    QTimer m_timer;
    int m_turns = 0;
};
