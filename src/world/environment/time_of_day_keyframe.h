/// The look of the site at one daylight value: sun and sky colours, fog and the sun's direction. The environment
/// blends the two keyframes around the current daylight value.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"

namespace sitework {

template <class T>
class FieldTable;

struct TimeOfDayKeyframe {
    static void DescribeFields(FieldTable<TimeOfDayKeyframe>& fields);

    /// Each field from `a` towards `b`, `t` clamped to 0..1.
    static TimeOfDayKeyframe Blend(const TimeOfDayKeyframe& a, const TimeOfDayKeyframe& b, float t);

    float key = 0.1f; ///< The daylight value at which this look applies.
    Color lightColor = Color32(253, 250, 233, 255).ToColor();
    Color ambientColor = Color32(171, 181, 197, 255).ToColor();
    Color fogColor = Color32(129, 178, 231, 255).ToColor();
    Vector3 lightEuler{50, -30, 0}; ///< Degrees: the sun light's rotation.
    Vector3 sunEuler{50, -30, 0};   ///< Degrees: where the sun shows in the sky, which may differ from its light.
    Color skyColorA{0, 0, 0, 0};    ///< The sky overhead.
    Color skyColorB{0, 0, 0, 0};    ///< The light that the ground throws back up.
    Color skyColorC{0, 0, 0, 0};    ///< The glow about the sun.
    float skyFloatA = 2.5f;         ///< How sharply the sky turns from horizon to zenith.
    float skyFloatB = 1.1f;         ///< The brightness of the sky.
    Color horizonColorA{0, 0, 0, 0};
    Color horizonColorB{0, 0, 0, 0};
    float fogDensityOffset = 0.0015f;
    float fogDistance = 50; ///< Metres of clear air before the fog.
};

} // namespace sitework
