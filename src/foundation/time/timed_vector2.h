/// A 2-D value that moves from one value to another over a time, for moving and resizing widgets.
#pragma once

#include "engine_api/math/vector2.h"
#include "foundation/time/game_timer.h"

namespace sitework {

class TimedVector2 {
public:
    void Start(bool realTime, Vector2 start, Vector2 target, float duration);
    /// Goes on from where the value is now, so that a new target in mid-flight makes no jump.
    void StartFromCurrent(bool realTime, Vector2 target, float duration);

    /// The target once the timer is stopped.
    Vector2 Value() const;

    bool IsRunning() const { return timer.IsRunning(); }
    bool IsDone() const { return timer.IsDone(); }
    void Stop() { timer.Stop(); }

    GameTimer timer;
    /// Eases in and out, each component on its own; else linear.
    bool smooth = false;
    Vector2 from;
    Vector2 to;
};

} // namespace sitework
