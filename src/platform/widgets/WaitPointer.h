#pragma once

// The hourglass over the whole program while a long command runs.
//
// The program's pointer is one state, not a stack: a WaitPointer shows the
// hourglass when it is made and the default pointer when it ends, whatever
// happened in between. Waits do not nest: when a routine with a wait of its
// own ends inside a longer one (a page redrawn while a command builds pages),
// the default pointer is back for the rest of the longer one, and its end
// sets the default pointer once more.
//
//     const WaitPointer wait;            // the hourglass
//     ...                                // the long work
//                                        // every way out: the default pointer
//
// Without a screen (a console program) it shows nothing.
class WaitPointer {
public:
    WaitPointer();
    ~WaitPointer();
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;

    // A box in the middle of the work is answered with the default pointer:
    // pause() before it, resume() after it for the hourglass again.
    void pause();
    void resume();

    // Whether the hourglass is shown now.
    static bool shown();
};
