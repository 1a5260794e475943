/// A float that moves towards its target at a fixed speed each frame and stops on it.
#pragma once

#include "engine_api/time/time.h"

namespace sitework {

struct LinearValueChaser {
    float current = 0.0f;
    float target = 0.0f;

    constexpr void SetImmediate(float value) { current = target = value; }

    /// Never overshoots; a negative speed moves away from the target without limit.
    void Update(float speed) {
        if (current == target) {
            return;
        }
        const float step = speed * Time::DeltaTime();
        if (current < target) {
            current += step;
            if (current > target) {
                current = target;
            }
        } else {
            current -= step;
            if (current < target) {
                current = target;
            }
        }
    }
};

} // namespace sitework
