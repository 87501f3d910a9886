// Yields by time: pending events run when the interval has passed since the
// last yield, not at every chance.
#include "EventPump.h"
#include "HandClock.h"

#include <QTimer>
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

}  // namespace
