/// Times one run of a piece of work in whole milliseconds, on a watch that the caller keeps.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace sitework {

/// Work without arguments or result.
using TimedAction = std::function<void()>;

/// A watch on the steady clock that runs between a start and a stop.
class Stopwatch {
public:
    using Clock = std::chrono::steady_clock;

    void Reset() {
        running = false;
        elapsed = {};
    }
    void Start() {
        if (!running) {
            running = true;
            started = Clock::now();
        }
    }
    void Stop() {
        if (running) {
            elapsed += Clock::now() - started;
            running = false;
        }
    }
    bool IsRunning() const { return running; }
    std::int64_t ElapsedMilliseconds() const {
        const Clock::duration total = running ? elapsed + (Clock::now() - started) : elapsed;
        return std::chrono::duration_cast<std::chrono::milliseconds>(total).count();
    }

private:
    bool running = false;
    Clock::time_point started;
    Clock::duration elapsed{};
};

class StopwatchUtil {
public:
    /// Resets and starts the watch, runs the action and answers the watch's milliseconds.
    static std::int64_t Measure(Stopwatch& watch, const TimedAction& action) {
        watch.Reset();
        watch.Start();
        if (action) {
            action();
        }
        return watch.ElapsedMilliseconds();
    }
};

} // namespace sitework
