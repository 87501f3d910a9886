#pragma once

#include "Progress.h"

#include <QList>

// Records every value set on the progress bar while it lives (installed as
// the progress sink).
class ProgressRecorder : public ProgressSink {
public:
    ProgressRecorder() { progress::install(this); }
    ~ProgressRecorder() override { progress::install(nullptr); }
    void setProgressValue(double value) override { values.append(value); }
    // Each start (true) and end (false) of a wait shown on the bar.
    void setWaiting(bool waiting) override { waits.append(waiting); }
    QList<double> values;
    QList<bool> waits;
};
