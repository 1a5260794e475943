// The count of physics steps.
#include "engine_api/time/fixed_steps.h"

#include "engine/time/frame_clock.h"

namespace sitework::FixedSteps {

std::int64_t Count() {
    return engine::FrameClock::Get().FixedStepCount();
}

float TimeOf(std::int64_t step) {
    return static_cast<float>(engine::FrameClock::FixedTimeOf(step));
}

} // namespace sitework::FixedSteps
