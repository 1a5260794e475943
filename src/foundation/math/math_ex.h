/// Number helpers of the physics, display and tool code: interpolation and Hermite curves, cubic Bezier points,
/// Perlin bias and gain, a signed logarithm, angle wrapping, rounding to decimals and colours parsed from text.
/// Single precision throughout, clamped only where said.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/debug_draw.h"
#include "foundation/math/bias_gain_cache.h"

#include <span>
#include <string_view>

namespace sitework {

namespace MathEx {

/// The character that starts a colour code such as "#ff8000".
inline constexpr char kHexColorPrefix = '#';

/// 0 for a character that is not a hexadecimal digit.
int HexDigitValue(char c);
/// A colour name ("red", "grey", "clear" ...) or a code of 3, 4, 6 or 8 digits after the prefix; anything else is
/// opaque black.
Color ParseColor(std::string_view text);

/// In (-180, 180].
float WrapAngle180(float degrees);
/// In [0, 360).
float WrapAngle360(float degrees);

/// Three debug lines of `size` through the position, along the axes as given (not normalised).
inline void DrawAxes(const Vector3& position, const Vector3& first, const Vector3& second, const Vector3& third,
                     const Color& color, float size) {
    const float half = size * 0.5f;
    for (const Vector3& axis : {first, third, second}) {
        Debug::DrawLine(position - axis * half, position + axis * half, color);
    }
}

/// The transform's forward, right and up axes, drawn at `position`.
inline void DrawTransformAxes(const Transform& transform, const Vector3& position, const Color& color, float size) {
    DrawAxes(position, transform.Forward(), transform.Right(), transform.Up(), color, size);
}

/// sign(x) ln(1 + |x|).
float SignedLog(float x);
/// The vector with its length compressed to ln(1 + length).
Vector3 SoftClampMagnitude(const Vector3& v);

float LerpUnclamped(float a, float b, float t);
/// The line through the two points, at x; not clamped.
float LerpBetweenPoints(Vector2 p0, Vector2 p1, float x);
float LerpBetweenPoints(float x0, float y0, float x1, float y1, float x);
/// An ease from y0 to y1 over [x0, x1] with flat ends; not clamped.
float HermiteBetweenPoints(Vector2 p0, Vector2 p1, float x);
float HermiteBetweenPoints(float x0, float y0, float x1, float y1, float x);
/// Tangent handles as fractions of the value step, like the inner points of a Bezier from y0 to y1.
float HermiteWithHandles(Vector2 p0, Vector2 p1, float h0, float h1, float x);
float HermiteWithHandles(float x0, float y0, float x1, float y1, float h0, float h1, float x);
/// Tangents used as given, not scaled by x1 - x0.
float Hermite(Vector2 p0, Vector2 p1, float m0, float m1, float x);
float SmoothStep(float a, float b, float t);
float SmootherStep(float a, float b, float t);

/// The first four points are used; fewer throw `std::out_of_range`.
Vector3 BezierPoint(std::span<const Vector3> points, float t);
/// The curve's derivative divided by 3, as it stands.
Vector3 BezierDerivativeThird(std::span<const Vector3> points, float t);
/// Of unit length, or zero where the curve stands still.
Vector3 BezierTangent(std::span<const Vector3> points, float t);
/// The part of `up` at right angles to the tangent.
Vector3 BezierNormal(std::span<const Vector3> points, float t, const Vector3& up);

/// Perlin's bias: t^(ln b / ln 0.5); 0 and 1 stay put.
float Bias(float t, float b);
float Bias(BiasGainCache& cache, float t, float b);
/// An odd curve built from the bias: below the diagonal for g < 0.5, mirrored through (0.5, 0.5) above.
float Gain(float x, float g);
float Gain(BiasGainCache& cache, float x, float g);

float PowerOfTen(int n);
/// Towards minus infinity: -1.234 to two decimals is -1.24.
float FloorToDecimals(int decimals, float value);
Vector3 FloorToDecimals(int decimals, const Vector3& value);
/// Exact ties go to the even neighbour.
float RoundToDecimals(int decimals, float value);
Vector3 RoundToDecimals(int decimals, const Vector3& value);

} // namespace MathEx
} // namespace sitework
