/// Shaping curves that interpolate straight from a start to an end value (clamping their parameter where said),
/// Gaussian bells, staggered progress for animating a row of items, and polar, spherical and cylindrical coordinates.
/// Angles are in radians; the azimuth runs in the ground plane from +x towards +z, the polar angle from +y.
#pragma once

#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"

#include <functional>

namespace sitework {

class AnimationCurve;

namespace CurveMath {

float Square(float x);
float Sqrt(float x);
float Cube(float x);
/// NaN for a negative x.
float Cbrt(float x);
float Quadratic(float x, float a, float b, float c);
/// t²(3 - 2t), not clamped.
float SmoothStep01(float t);
/// The progress of item `index` of `count` (two or more) whose windows of length `window` follow each other so that
/// the first starts at t = 0 and the last ends at t = 1.
float StaggeredProgress(int index, int count, float t, float window);
float StaggeredSmoothProgress(int index, int count, float t, float window);
float Gaussian(float x, float amplitude, float mean, float width);
float Gaussian2D(Vector2 point, Vector2 center, float amplitude, float a, float b, float c);

float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
float Hermite(float a, float b, float t);
/// Eases out along a quarter sine.
float Sinerp(float a, float b, float t);
/// Eases in along a quarter cosine.
float Coserp(float a, float b, float t);
/// Overshoots the end, then settles on it exactly at t = 1.
float Spring(float a, float b, float t);
float CurveLerp(const AnimationCurve& curve, float a, float b, float t);
float FunctionLerp(const std::function<float(float)>& f, float a, float b, float t);

/// 0 for 0.
float InverseSqrt(float x);
/// Strictly within the tolerance.
bool Approximately(float a, float b, float tolerance);
bool AbsLessThan(float a, float limit);

/// (radius, angle in [0, 2 pi)).
Vector2 CartesianToPolar(float x, float y);
Vector2 PolarToCartesian(float radius, float angle);
/// (radius, azimuth, polar angle).
Vector3 CartesianToSpherical(float x, float y, float z);
Vector3 SphericalToCartesian(float radius, float azimuth, float polar);
/// (distance from the y axis, azimuth, height).
Vector3 CartesianToCylindrical(float x, float y, float z);
Vector3 CylindricalToCartesian(float distance, float azimuth, float height);

} // namespace CurveMath
} // namespace sitework
