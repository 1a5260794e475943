/// Easing curves: plain functions from [0, 1] to [0, 1] that shape a tween's progress, one by one and through a
/// table that callers index by number. None clamps its argument.
#pragma once

#include <array>

namespace sitework {

using EasingFunction = float (*)(float t);

namespace EasingCurves {

/// The power families, computed in double precision.
float PowerIn(int power, float t);
float PowerOut(int power, float t);
float PowerInOut(int power, float t);

float Linear(float t);
float QuadIn(float t);
float QuadOut(float t);
float QuadInOut(float t);
float CubicIn(float t);
float CubicOut(float t);
float CubicInOut(float t);
float QuartIn(float t);
float QuartOut(float t);
float QuartInOut(float t);
float QuintIn(float t);
float QuintOut(float t);
float QuintInOut(float t);
float SineIn(float t);
float SineOut(float t);
float SineInOut(float t);

/// The table, in the order of the functions above: the interface's tweens use entry 15 (`SineInOut`), the menu
/// panels entry 12 (`QuintInOut`) and the world's curve tweens entry 9 (`QuartInOut`).
inline constexpr std::array<EasingFunction, 16> Curves = {
    &Linear,   &QuadIn,     &QuadOut, &QuadInOut, &CubicIn,    &CubicOut, &CubicInOut, &QuartIn,
    &QuartOut, &QuartInOut, &QuintIn, &QuintOut,  &QuintInOut, &SineIn,   &SineOut,    &SineInOut,
};

} // namespace EasingCurves
} // namespace sitework
