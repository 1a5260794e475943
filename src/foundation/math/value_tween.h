/// Moves one value from a start to an end over a duration, shaped by an easing curve. Its owner advances it with
/// the frame's time step and reads the value back; evaluation allocates nothing.
#pragma once

#include "foundation/math/easing_curves.h"

#include <cstdint>
#include <stdexcept>

namespace sitework {

enum class TweenState : std::int32_t { Running = 0, Stopped = 2 };

/// The blend of a tween's value type: from `from` at t = 0 to `to` at t = 1.
template <class T>
using TweenInterpolator = T (*)(const T& from, const T& to, float t);

template <class T>
class ValueTween {
public:
    explicit ValueTween(TweenInterpolator<T> interpolator) : interpolator(interpolator) {}

    /// Refuses a duration that is not positive and a missing curve, changing nothing; the value is then the
    /// eased start at once.
    void Start(EasingFunction curve, const T& start, const T& end, float seconds) {
        if (seconds <= 0.0f) {
            throw std::invalid_argument("a tween needs a duration above zero");
        }
        if (curve == nullptr) {
            throw std::invalid_argument("a tween needs an easing curve");
        }
        elapsed = 0.0f;
        duration = seconds;
        easing = curve;
        state = TweenState::Running;
        from = start;
        to = end;
        Evaluate();
    }

    /// Moves a running tween on by `dt` seconds; it stops on its end value.
    void Advance(float dt) {
        if (state != TweenState::Running) {
            return;
        }
        elapsed += dt;
        if (duration <= elapsed) {
            elapsed = duration;
            state = TweenState::Stopped;
        }
        Evaluate();
    }

    /// With `complete`, jumps to the end value first; otherwise the value stays where it is.
    void Stop(bool complete) {
        state = TweenState::Stopped;
        if (complete) {
            elapsed = duration;
            Evaluate();
        }
    }

    /// A tween that never started has no duration and stands at its end.
    void Evaluate() { value = interpolator(from, to, easing(duration > 0.0f ? elapsed / duration : 1.0f)); }

    TweenState State() const { return state; }
    const T& To() const { return to; }
    const T& Value() const { return value; }

private:
    TweenInterpolator<T> interpolator;
    float elapsed = 0.0f;
    float duration = 0.0f;
    EasingFunction easing = &EasingCurves::Linear;
    TweenState state = TweenState::Stopped;
    T from{};
    T to{};
    T value{};
};

} // namespace sitework
