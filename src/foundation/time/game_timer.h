/// A span of time that something must last, measured on the game's scaled clock, which stops while the game is
/// paused, or on the real clock. A plain value; the default is a stopped timer.
#pragma once

namespace sitework {

/// Everything is worked out from the clock when asked: nothing stops the timer when its time is up, so its progress
/// stays at 1 until it is stopped or started again.
class GameTimer {
public:
    /// Starts afresh, also when running. `duration` is in seconds and must be above 0.
    void Start(bool realTime, float duration);
    /// Forgets the start and the clock; the end and the duration stay.
    void Stop();

    float StartTime() const { return startTime; }
    float EndTime() const { return endTime; }
    float Duration() const { return duration; }
    /// Changes the length that progress divides by, but not the end.
    void SetDuration(float seconds) { duration = seconds; }

    bool IsRunning() const { return running; }
    bool IsRealTime() const { return realTime; }

    /// 0 to 1; 0 when stopped.
    float Progress() const;
    /// True when stopped, or once the end is reached.
    bool IsDone() const;
    /// Only a running timer elapses: false when stopped.
    bool HasElapsed() const;
    /// Running and short of the end.
    bool IsActive() const;
    /// Seconds since the start, beyond the end too; 0 when stopped.
    float Elapsed() const;
    /// Seconds to the end, never below 0; 0 when stopped.
    float Remaining() const;

private:
    float Now() const;

    float startTime = 0;
    float endTime = 0;
    float duration = 0;
    bool running = false;
    bool realTime = false;
};

} // namespace sitework
