/// The processor time that the calling thread has used: what a frame costs without the time spent waiting, for the
/// run reports and the benchmarks.
#pragma once

#include <ctime>

namespace sitework {

/// Seconds of processor time of the calling thread since it started.
inline double ThreadProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// The same in milliseconds.
inline double ThreadProcessorMilliseconds() {
    return ThreadProcessorSeconds() * 1e3;
}

} // namespace sitework
