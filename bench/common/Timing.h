#pragma once

// The timing of the page benchmarks: the wall-clock time of a piece of work
// in milliseconds, and the median of repeated runs.

#include "RuntimeError.h"

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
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

// The sizes named on the command line (in MB, say), else the defaults.
inline std::vector<int> sizesFrom(int argc, char** argv, std::vector<int> defaults)
{
    std::vector<int> sizes;
    for (int a = 1; a < argc; ++a)
        sizes.push_back(QString::fromLocal8Bit(argv[a]).toInt());
    return sizes.empty() ? defaults : sizes;
}

// Measures each size in turn; a run-time error ends the program with its text
// (exit code 1).
inline int measureEach(const std::vector<int>& sizes, const char* program, const std::function<void(int)>& measure)
{
    try {
        for (const int size : sizes)
            measure(size);
    } catch (const RuntimeError& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 1;
    }
    return 0;
}

}  // namespace bench
