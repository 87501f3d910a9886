// The program's one wait pointer: a state, not a stack.

#include "WaitPointer.h"

#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>

TEST(WaitPointer, EveryEndShowsTheDefaultPointerWhateverStillRuns)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        WaitPointer command;
        EXPECT_TRUE(WaitPointer::shown());
        {
            const WaitPointer redraw;
            EXPECT_TRUE(WaitPointer::shown());
        }
        // A wait inside another does not count: its end is the default
        // pointer, though the command still runs.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        command.resume();
        EXPECT_TRUE(WaitPointer::shown());
        // Around a box in the middle of the work.
        command.pause();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        command.resume();
        EXPECT_TRUE(WaitPointer::shown());
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // A pointer set some other way is replaced, not stacked on: the end
    // leaves none at all.
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    QGuiApplication::setOverrideCursor(Qt::IBeamCursor);
    {
        const WaitPointer wait;
        EXPECT_TRUE(WaitPointer::shown());
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(WaitPointer::shown());
}
