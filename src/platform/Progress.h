#pragma once

// The progress bar of the start screen, as the calculation and the page
// builders see it: they only set its value (0 to 100). The shell installs the
// real bar; tests install a recorder.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void setProgressValue(double value) = 0;
};

namespace progress {
// Sets the bar; values outside 0..100 are clamped. No effect without a sink.
void setValue(double value);
void install(ProgressSink* sink);  // not owned; nullptr removes
ProgressSink* installed();
}  // namespace progress
