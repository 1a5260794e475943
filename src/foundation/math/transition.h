/// A one-shot blend from a start value to an end value over a `GameTimer`, computed when read: the owner starts it,
/// reads its value every frame and may retarget it in flight. Colours, rotations and four-component values use it;
/// the blend policy says how a value is interpolated, plainly or along the smoothstep curve.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector4.h"
#include "foundation/time/game_timer.h"

namespace sitework {

template <class V, class Blend>
class Transition {
public:
    bool Smooth() const { return smooth; }
    void SetSmooth(bool value) { smooth = value; }
    const V& From() const { return from; }
    void SetFrom(const V& value) { from = value; }
    const V& To() const { return to; }
    void SetTo(const V& value) { to = value; }
    const GameTimer& Timer() const { return timer; }

    float Duration() const { return timer.Duration(); }
    bool IsRunning() const { return timer.IsRunning(); }
    /// The end value is reached; the transition still counts as running until it is stopped.
    bool IsDone() const { return timer.IsDone(); }

    /// The end value while not running.
    V Value() const {
        if (!timer.IsRunning()) {
            return to;
        }
        // A zero duration is over at once, even at the instant of its start.
        const float t = timer.Duration() > 0.0f ? timer.Progress() : 1.0f;
        return Blend::Apply(from, to, t, smooth);
    }

    void Start(bool realTime, const V& start, const V& end, float duration) {
        from = start;
        to = end;
        timer.Start(realTime, duration);
    }

    /// Goes on from the current value, so a new end in flight makes no jump; a stopped transition starts from its
    /// old end.
    void Retarget(bool realTime, const V& end, float duration) {
        from = Value();
        to = end;
        timer.Start(realTime, duration);
    }

    /// The value then reads as the end; start, end and smoothing stay.
    void Stop() { timer.Stop(); }

private:
    GameTimer timer;
    bool smooth = false;
    V from{};
    V to{};
};

namespace blend {

/// Each component along its own smoothstep, or all along one straight line.
struct Vector4Blend {
    static Vector4 Apply(const Vector4& from, const Vector4& to, float t, bool smooth) {
        if (!smooth) {
            return Vector4::Lerp(from, to, t);
        }
        Vector4 value;
        for (int i = 0; i < 4; ++i) {
            value[i] = Mathf::SmoothStep(from[i], to[i], t);
        }
        return value;
    }
};

struct ColorBlend {
    static Color Apply(const Color& from, const Color& to, float t, bool smooth) {
        return Color::Lerp(from, to, smooth ? Mathf::SmoothStep(0.0f, 1.0f, t) : t);
    }
};

/// The normalised straight blend of the components, not a spherical one.
struct RotationBlend {
    static Quaternion Apply(const Quaternion& from, const Quaternion& to, float t, bool smooth) {
        return Quaternion::Lerp(from, to, smooth ? Mathf::SmoothStep(0.0f, 1.0f, t) : t);
    }
};

} // namespace blend

using Vector4Transition = Transition<Vector4, blend::Vector4Blend>;
using ColorTransition = Transition<Color, blend::ColorBlend>;
using RotationTransition = Transition<Quaternion, blend::RotationBlend>;

} // namespace sitework
