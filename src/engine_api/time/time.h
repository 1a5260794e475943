/// The clocks of the frame loop, in seconds.
#pragma once

#include <cstdint>

namespace sitework {

class Time {
public:
    /// Scaled time at the start of this frame; inside a physics step, that step's time.
    static float Now();
    /// Scaled length of the last frame; inside a physics step, the fixed step.
    static float DeltaTime();
    static float UnscaledTime();
    static float UnscaledDeltaTime();
    static float FixedTime();
    static constexpr float FixedDeltaTime() { return 0.02f; }
    static bool InFixedStep();

    /// Runs on within a frame. In a replay or a test it is the unscaled time, so that runs repeat.
    static float RealtimeSinceStartup();
    /// The same in milliseconds.
    static std::int32_t TickCount();
    static int FrameCount();

    /// 0 pauses physics and scaled waits. A change shows in the next frame's delta time.
    static float TimeScale();
    static void SetTimeScale(float scale);
};

} // namespace sitework
