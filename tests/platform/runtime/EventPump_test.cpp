// Yields by time: pending events run when the interval has passed since the
// last yield, not at every chance; and the input kept back during a yield is
// looked at again afterwards.
#include "EventPump.h"
#include "HandClock.h"

#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(EventPump, PendingEventsRunOnceTheIntervalHasPassed)
{
    HandClock clock;
    int yields = 0;
    events::setYieldObserver([&] { ++yields; });
    int fired = 0;
    QTimer::singleShot(0, [&] { ++fired; });

    clock.advance(events::YieldIntervalMs - 1);
    events::yieldWhenDue();
    EXPECT_EQ(fired, 0) << "the interval has not passed";
    EXPECT_EQ(yields, 0);

    clock.advance(1);
    events::yieldWhenDue();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(yields, 1);

    // The yield just made starts the next interval.
    QTimer::singleShot(0, [&] { ++fired; });
    events::yieldWhenDue();
    EXPECT_EQ(fired, 1);

    // So does a yield made outright.
    clock.advance(events::YieldIntervalMs - 1);
    events::yield();
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(yields, 2);
    clock.advance(events::YieldIntervalMs - 1);
    QTimer::singleShot(0, [&] { ++fired; });
    events::yieldWhenDue();
    EXPECT_EQ(fired, 2) << "counted from the last yield, whichever kind";
    events::setYieldObserver({});
    events::yield();
    EXPECT_EQ(yields, 2) << "observer removed";
}

TEST(EventPump, AYieldLeavesTheLoopWokenForTheInputItKeptBack)
{
    // The window system keeps the user's input back during a yield; a
    // platform that looks at it again only when the loop wakes (X11) would
    // leave a click's release waiting for the user's next action. After the
    // yield, a pass that waits for events must find the loop woken at once,
    // not wait for the watchdog.
    const struct {
        const char* name;
        std::function<void()> yield;
    } cases[] = {
        {"yield", [] { events::yield(); }},
        {"pause", [] { events::pause(30); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QCoreApplication::processEvents();  // nothing left from before
        bool watchdog = false;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] { watchdog = true; });
        timer.start(2000);
        c.yield();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        EXPECT_FALSE(watchdog) << "the loop slept until the watchdog woke it";
    }
}

}  // namespace
