/// Keeps the times of the frame loop, in double precision so that a long game loses no steps.
#pragma once

#include "engine/core/engine_system.h"

#include <chrono>
#include <cstdint>

namespace sitework::engine {

class FrameClock : public SingleSystem<FrameClock> {
public:
    static constexpr double kFixedStep = 0.02;
    /// After a stall the game slows down rather than catch up with a flood of physics steps.
    static constexpr double kLongestFrame = 1.0 / 3.0;

    /// Lets sums of frame lengths meet a time that was given as a `float`.
    static bool HasReached(double now, double time) { return now + 1e-6 >= time; }

    void Advance(double elapsedSeconds);
    /// Enters the next physics step if one is due, and otherwise returns to frame time.
    bool NextFixedStep();

    double Now() const { return inFixedStep ? FixedTime() : time; }
    double DeltaTime() const { return inFixedStep ? kFixedStep : deltaTime; }
    double FixedTime() const { return FixedTimeOf(fixedSteps); }
    static double FixedTimeOf(std::int64_t step) { return static_cast<double>(step) * kFixedStep; }
    std::int64_t FixedStepCount() const { return fixedSteps; }
    double UnscaledTime() const { return unscaledTime; }
    double UnscaledDeltaTime() const { return unscaledDeltaTime; }
    double Realtime() const;
    bool InFixedStep() const { return inFixedStep; }
    int FrameCount() const { return frameCount; }

    float timeScale = 1;

private:
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
    double time = 0;
    double deltaTime = 0;
    double unscaledTime = 0;
    double unscaledDeltaTime = 0;
    std::int64_t fixedSteps = 0;
    int frameCount = 0;
    bool inFixedStep = false;
};

} // namespace sitework::engine
