#pragma once

// The progress bar of the start screen, as the calculation and the page
// builders see it: they only set its value (0 to 100). The shell installs the
// real bar; tests install a recorder.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void setProgressValue(double value) = 0;
    // The program waits for something outside it (a database file locked by
    // another program): the bar shows it is busy, and then its value again.
    virtual void setWaiting(bool waiting) { (void)waiting; }
};

namespace progress {
// Sets the bar; values outside 0..100 are clamped. No effect without a sink.
void setValue(double value);
// Shows and ends a wait on the bar (see ProgressSink::setWaiting).
void setWaiting(bool waiting);
void install(ProgressSink* sink);  // not owned; nullptr removes
ProgressSink* installed();
}  // namespace progress
