#pragma once

// The timing of the page benchmarks: the wall-clock time of a piece of work
// in milliseconds, and the median of repeated runs.

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <vector>

namespace bench {

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double msOf(const std::function<void()>& f)
{
    QElapsedTimer clock;
    clock.start();
    f();
    return clock.nsecsElapsed() / 1e6;
}

}  // namespace bench
