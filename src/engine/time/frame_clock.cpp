// Keeps the times of the frame loop, in double precision so that a long game loses no steps.
#include "engine/time/frame_clock.h"

#include "engine/core/engine.h"

#include <algorithm>

namespace sitework::engine {

void FrameClock::Advance(double elapsedSeconds) {
    ++frameCount;
    unscaledDeltaTime = elapsedSeconds;
    unscaledTime += elapsedSeconds;
    deltaTime = std::min(elapsedSeconds, kLongestFrame) * timeScale;
    time += deltaTime;
}

bool FrameClock::NextFixedStep() {
    inFixedStep = HasReached(time, FixedTime() + kFixedStep);
    fixedSteps += inFixedStep;
    return inFixedStep;
}

double FrameClock::Realtime() const {
    if (Engine::Current().Settings().deterministic) {
        return unscaledTime;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt).count();
}

} // namespace sitework::engine
