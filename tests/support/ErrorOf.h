#pragma once

#include "RuntimeError.h"

#include <functional>

// Runs a body and returns the number of the run-time error it raised, or 0
// when it ran through.
inline long errorOf(const std::function<void()>& body)
{
    try {
        body();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}
