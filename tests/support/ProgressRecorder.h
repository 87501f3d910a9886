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
    QList<double> values;
};
