/*
 * Works out a moving 2-D value from its timer when asked; without a running timer the value is the
 * target.
 */
#include "foundation/time/timed_vector2.h"

namespace sitework {

void TimedVector2::Start(bool realTime, Vector2 start, Vector2 target, float duration) {
    from = start;
    to = target;
    timer.Start(realTime, duration);
}

void TimedVector2::StartFromCurrent(bool realTime, Vector2 target, float duration) {
    // `Value()` is read before `Start` overwrites both ends and the timer, which it depends on.
    Start(realTime, Value(), target, duration);
}

Vector2 TimedVector2::Value() const {
    if (!timer.IsRunning()) {
        return to;
    }
    const float p = timer.Progress();
    if (!smooth) {
        return {from.x + (to.x - from.x) * p, from.y + (to.y - from.y) * p};
    }
    const float s = 3 * p * p - 2 * p * p * p;
    return {from.x * (1 - s) + to.x * s, from.y * (1 - s) + to.y * s};
}

} // namespace sitework
