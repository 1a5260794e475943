/// An angle in degrees that closes the fraction rate x frame time of its remaining turn each frame, the short way
/// round. It is not wrapped: it may pass 360 or go below 0 and settle on an angle equivalent to the target.
#pragma once

#include "engine_api/math/mathf.h"
#include "engine_api/time/time.h"

namespace sitework {

struct AngleValueChaser {
    float current = 0.0f;
    float target = 0.0f;

    constexpr void SetImmediate(float value) { current = target = value; }

    void Update(float rate) {
        if (current == target) {
            return;
        }
        current = Mathf::LerpAngle(current, target, Time::DeltaTime() * rate);
    }
};

} // namespace sitework
