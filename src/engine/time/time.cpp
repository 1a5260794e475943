// The clocks of the frame loop, in seconds.
#include "engine_api/time/time.h"

#include "engine/time/frame_clock.h"

#include <algorithm>

namespace sitework {

using engine::FrameClock;

float Time::Now() {
    // A float has about seven significant digits: past 16384 seconds its steps are about 2 ms
    // wide.
    return static_cast<float>(FrameClock::Get().Now());
}

float Time::DeltaTime() {
    return static_cast<float>(FrameClock::Get().DeltaTime());
}

float Time::UnscaledTime() {
    return static_cast<float>(FrameClock::Get().UnscaledTime());
}

float Time::UnscaledDeltaTime() {
    return static_cast<float>(FrameClock::Get().UnscaledDeltaTime());
}

float Time::FixedTime() {
    return static_cast<float>(FrameClock::Get().FixedTime());
}

float Time::RealtimeSinceStartup() {
    return static_cast<float>(FrameClock::Get().Realtime());
}

bool Time::InFixedStep() {
    return FrameClock::Get().InFixedStep();
}

std::int32_t Time::TickCount() {
    // Goes through 64 bits because converting a floating value too large for 32 bits is undefined,
    // while narrowing an integer wraps: 2147483648 ms, after nearly 25 days, becomes -2147483648.
    // Fractions of a millisecond are dropped.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(FrameClock::Get().Realtime() * 1000));
}

int Time::FrameCount() {
    return FrameClock::Get().FrameCount();
}

float Time::TimeScale() {
    return FrameClock::Get().timeScale;
}

void Time::SetTimeScale(float scale) {
    // Negative scales become 0, so -0.5 stores 0. With 0 as the first argument, NaN also gives 0.
    FrameClock::Get().timeScale = std::max(0.0f, scale);
}

} // namespace sitework
