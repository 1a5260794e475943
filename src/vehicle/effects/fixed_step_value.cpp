// A value worked out once a physics step but shown every frame.
#include "vehicle/effects/fixed_step_value.h"

#include "engine_api/math/mathf.h"
#include "engine_api/time/time.h"

namespace sitework {

float FixedStepValue::GetFraction() {
    const float start = Time::FixedTime();
    return Mathf::InverseLerp(start, start + Time::FixedDeltaTime(), Time::Now());
}

float FixedStepValue::Interpolate(float t) const {
    return Mathf::Lerp(previous, current, Mathf::Clamp01(t));
}

} // namespace sitework
