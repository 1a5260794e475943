/// Numbers, angles and vectors that blend from one value to another over a timer, computed when read: a component
/// holds them by value, starts them and reads them every frame, on the game clock or the real one.
#pragma once

#include "engine_api/math/mathf.h"
#include "engine_api/math/vector3.h"
#include "foundation/math/transition.h"

namespace sitework {

namespace blend {

struct FloatBlend {
    static float Apply(float from, float to, float t, bool smooth) {
        return smooth ? Mathf::SmoothStep(from, to, t) : Mathf::Lerp(from, to, t);
    }
};

/// Degrees, the shorter way round.
struct AngleBlend {
    static float Apply(float from, float to, float t, bool smooth) {
        return Mathf::LerpAngle(from, to, smooth ? Mathf::SmoothStep(0.0f, 1.0f, t) : t);
    }
};

struct Vector3Blend {
    static Vector3 Apply(const Vector3& from, const Vector3& to, float t, bool smooth) {
        if (!smooth) {
            return Vector3::Lerp(from, to, t);
        }
        return {Mathf::SmoothStep(from.x, to.x, t), Mathf::SmoothStep(from.y, to.y, t),
                Mathf::SmoothStep(from.z, to.z, t)};
    }
};

} // namespace blend

using TimedFloat = Transition<float, blend::FloatBlend>;
using TimedAngle = Transition<float, blend::AngleBlend>;
using TimedVector3 = Transition<Vector3, blend::Vector3Blend>;

} // namespace sitework
