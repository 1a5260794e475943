// Number helpers of the physics, display and tool code: interpolation and Hermite curves, cubic Bezier points, Perlin
// bias and gain, a signed logarithm, angle wrapping, rounding to decimals and colours parsed from text.
#include "foundation/math/math_ex.h"

#include "foundation/math/math_util.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace sitework::MathEx {

namespace {

// The functions here compute from their arguments alone; the one state that outlives a call is the
// `BiasGainCache` a caller passes in. The Hermite forms differ only in the tangents they feed to
// the weights of `BasisAt`, and the Bezier forms fetch points through `ControlPoint`, which checks
// the count. Gain is built from bias, and bias raises t to a power only after the cases that need
// no exponent. Colour text is matched against the names first and then read as digits.
constexpr std::array<std::pair<std::string_view, Color>, 11> kNamedColors = {{
    {"red", Color::Red()},
    {"green", Color::Green()},
    {"blue", Color::Blue()},
    {"white", Color::White()},
    {"black", Color::Black()},
    {"yellow", Color::Yellow()},
    {"cyan", Color::Cyan()},
    {"magenta", Color::Magenta()},
    {"gray", Color::Gray()},
    {"grey", Color::Gray()},
    {"clear", Color::Clear()},
}};

constexpr float kOneFifteenth = 0.06666667f;
constexpr float kOneTwoFiftyFifth = 0.003921569f;
/// -1 / ln(0.5), so that ln(b) times it is ln(b) / ln(0.5).
constexpr float kInverseLnHalf = -1.442695f;
constexpr std::array<float, 5> kPowersOfTen = {1.0f, 10.0f, 100.0f, 1000.0f, 10000.0f};

// Weights of the start value, end value, start tangent and end tangent, in that order; `BasisAt`
// fills them by position, so the order of the fields matters.
struct HermiteBasis {
    float h00;
    float h01;
    float h10;
    float h11;
};

// x0 and x1 must differ, as their difference is the divisor. Halfway along, the weights are 0.5,
// 0.5, 0.125 and -0.125.
HermiteBasis BasisAt(float x0, float x1, float x) {
    const float t = (x - x0) / (x1 - x0);
    const float t2 = t * t;
    const float t3 = t * t2;
    return {2.0f * t3 - 3.0f * t2 + 1.0f, 3.0f * t2 - 2.0f * t3, t3 - 2.0f * t2 + t, t3 - t2};
}

const Vector3& ControlPoint(std::span<const Vector3> points, std::size_t index) {
    if (index >= points.size()) {
        throw std::out_of_range("a cubic Bezier curve needs four control points");
    }
    return points[index];
}

/// Steps 3 to 5 of the bias, which answer without an exponent.
bool BiasWithoutExponent(float t, float b, float& result) {
    // ln(b) has no finite value at 0 and no real one below it. At 0.5 the exponent would be 1, so
    // t is returned as it is.
    if (b <= 0.0f) {
        result = 0.0f;
    } else if (b >= 1.0f) {
        result = 1.0f;
    } else if (b == 0.5f) {
        result = t;
    } else {
        return false;
    }
    return true;
}

} // namespace

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return 0;
}

// Names must match exactly, case included.
Color ParseColor(std::string_view text) {
    for (const auto& [name, color] : kNamedColors) {
        if (name == text) {
            return color;
        }
    }
    Color color = Color::Black();
    if (text.empty() || text.front() != kHexColorPrefix) {
        return color;
    }
    // A character that is not a digit counts as 0 and does not reject the code.
    const auto digit = [&](std::size_t index) { return static_cast<float>(HexDigitValue(text[index])); };
    const auto pair = [&](std::size_t index) { return (digit(index) * 16.0f + digit(index + 1)) * kOneTwoFiftyFifth; };
    // The lengths include the prefix, so 4 is "#rgb" and 9 is "#rrggbbaa". Without alpha digits
    // the alpha of the starting black remains.
    switch (text.size()) {
    case 4:
    case 5:
        color.r = digit(1) * kOneFifteenth;
        color.g = digit(2) * kOneFifteenth;
        color.b = digit(3) * kOneFifteenth;
        if (text.size() == 5) {
            color.a = digit(4) * kOneFifteenth;
        }
        break;
    case 7:
    case 9:
        color.r = pair(1);
        color.g = pair(3);
        color.b = pair(5);
        if (text.size() == 9) {
            color.a = pair(7);
        }
        break;
    default: break;
    }
    return color;
}

// `fmod` keeps the sign of its input, so r lies between -360 and 360 and one correction is enough:
// 270 becomes -90, and -180 becomes 180.
float WrapAngle180(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r > 180.0f) {
        r -= 360.0f;
    } else if (r <= -180.0f) {
        r += 360.0f;
    }
    return r;
}

float WrapAngle360(float degrees) {
    const float r = std::fmod(degrees, 360.0f);
    return r < 0.0f ? r + 360.0f : r;
}

// Adding 1 makes the logarithm 0 at x = 0 and keeps it from going negative, so the sign comes from
// x alone.
float SignedLog(float x) {
    return Mathf::Sign(x) * std::log(Mathf::Abs(x) + 1.0f);
}

// ln(1 + length) is below any positive length, so the test mainly lets the zero vector through
// unchanged. A length of 10 becomes about 2.4.
Vector3 SoftClampMagnitude(const Vector3& v) {
    const float length = SignedLog(v.Magnitude());
    return v.SqrMagnitude() > length * length ? v.Normalized() * length : v;
}

float LerpUnclamped(float a, float b, float t) {
    return Mathf::LerpUnclamped(a, b, t);
}

float LerpBetweenPoints(Vector2 p0, Vector2 p1, float x) {
    return LerpBetweenPoints(p0.x, p0.y, p1.x, p1.y, x);
}

// x0 and x1 must differ. From (0, 10) to (4, 30), x = 1 gives 10 + 20 * 1 / 4 = 15.
float LerpBetweenPoints(float x0, float y0, float x1, float y1, float x) {
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

float HermiteBetweenPoints(Vector2 p0, Vector2 p1, float x) {
    return HermiteBetweenPoints(p0.x, p0.y, p1.x, p1.y, x);
}

// Leaving out both tangent terms is what makes the ends flat.
float HermiteBetweenPoints(float x0, float y0, float x1, float y1, float x) {
    const HermiteBasis basis = BasisAt(x0, x1, x);
    return basis.h00 * y0 + basis.h01 * y1;
}

float HermiteWithHandles(Vector2 p0, Vector2 p1, float h0, float h1, float x) {
    return HermiteWithHandles(p0.x, p0.y, p1.x, p1.y, h0, h1, x);
}

float HermiteWithHandles(float x0, float y0, float x1, float y1, float h0, float h1, float x) {
    const HermiteBasis basis = BasisAt(x0, x1, x);
    // A cubic Bezier's end slope is three times the step to its inner point, hence the 3. Handles
    // of 1/3 give a straight line, and handles of 0 give the flat-ended ease.
    const float m0 = 3.0f * h0 * (y1 - y0);
    const float m1 = 3.0f * h1 * (y1 - y0);
    return basis.h00 * y0 + basis.h01 * y1 + basis.h10 * m0 + basis.h11 * m1;
}

// The tangents are changes per whole interval, not per unit of x: a slope of 2 over an interval of
// 5 is passed as 10.
float Hermite(Vector2 p0, Vector2 p1, float m0, float m1, float x) {
    const HermiteBasis basis = BasisAt(p0.x, p1.x, x);
    return basis.h00 * p0.y + basis.h01 * p1.y + basis.h10 * m0 + basis.h11 * m1;
}

float SmoothStep(float a, float b, float t) {
    // t is clamped before the easing, which keeps it within 0 to 1, so the interpolation needs no
    // clamp of its own.
    return Mathf::LerpUnclamped(a, b, MathUtil::SmoothStep01(Mathf::Clamp01(t)));
}

float SmootherStep(float a, float b, float t) {
    return Mathf::LerpUnclamped(a, b, MathUtil::SmootherStep01(Mathf::Clamp01(t)));
}

// The weights are u^3, 3u^2t, 3ut^2 and t^3; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. t is not
// clamped.
Vector3 BezierPoint(std::span<const Vector3> points, float t) {
    const float u = 1.0f - t;
    const float u2 = u * u;
    const float t2 = t * t;
    return ControlPoint(points, 0) * (u * u2) + ControlPoint(points, 1) * (u2 * 3.0f * t) +
           ControlPoint(points, 2) * (t2 * (3.0f * u)) + ControlPoint(points, 3) * (t2 * t);
}

// The weights add up to 0, so moving all four points together changes nothing. At t = 0 the result
// is the second point minus the first.
Vector3 BezierDerivativeThird(std::span<const Vector3> points, float t) {
    const float u = 1.0f - t;
    return ControlPoint(points, 0) * -(u * u) + ControlPoint(points, 1) * (3.0f * u * u - 2.0f * u) +
           ControlPoint(points, 2) * (2.0f * t - 3.0f * t * t) + ControlPoint(points, 3) * (t * t);
}

Vector3 BezierTangent(std::span<const Vector3> points, float t) {
    return BezierDerivativeThird(points, t).Normalized();
}

// An `up` parallel to the tangent has no part at right angles to it, and the result is then zero.
// Swapping the operands of either cross product would flip the normal.
Vector3 BezierNormal(std::span<const Vector3> points, float t, const Vector3& up) {
    const Vector3 tangent = BezierTangent(points, t);
    const Vector3 binormal = Vector3::Cross(up, tangent).Normalized();
    return Vector3::Cross(tangent, binormal);
}

float Bias(float t, float b) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    float result = 0.0f;
    if (BiasWithoutExponent(t, b, result)) {
        return result;
    }
    // b is the value reached at t = 0.5: for b = 0.25 the exponent is 2, and 0.5 squared is 0.25.
    return std::pow(t, std::log(b) * kInverseLnHalf);
}

float Bias(BiasGainCache& cache, float t, float b) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    // The flag keeps a fresh cache from matching by its initial values. Only the path that
    // computes an exponent writes the cache, so b of 0, 0.5 or 1 leaves the held entry intact.
    if (cache.holdsBias && cache.lastBias == b) {
        return std::pow(t, cache.exponent);
    }
    float result = 0.0f;
    if (BiasWithoutExponent(t, b, result)) {
        return result;
    }
    cache.lastBias = b;
    cache.exponent = std::log(b) * kInverseLnHalf;
    cache.holdsBias = true;
    return std::pow(t, cache.exponent);
}

float Gain(float x, float g) {
    const float a = Mathf::Abs(x);
    const float d = g <= 0.5f ? Bias(a, g) : 1.0f - Bias(1.0f - a, 1.0f - g);
    return x < 0.0f ? -d : d;
}

float Gain(BiasGainCache& cache, float x, float g) {
    const float a = Mathf::Abs(x);
    // The upper half looks up 1 - g, so gains of 0.25 and 0.75 share one cached exponent.
    const float d = g <= 0.5f ? Bias(cache, a, g) : 1.0f - Bias(cache, 1.0f - a, 1.0f - g);
    return x < 0.0f ? -d : d;
}

// Negative n and n above 4 go through `pow`, so rounding to -1 decimals works on tens.
float PowerOfTen(int n) {
    if (n >= 0 && n < static_cast<int>(kPowersOfTen.size())) {
        return kPowersOfTen[static_cast<std::size_t>(n)];
    }
    return std::pow(10.0f, static_cast<float>(n));
}

float FloorToDecimals(int decimals, float value) {
    const float power = PowerOfTen(decimals);
    return std::floor(value * power) / power;
}

Vector3 FloorToDecimals(int decimals, const Vector3& value) {
    return {FloorToDecimals(decimals, value.x), FloorToDecimals(decimals, value.y), FloorToDecimals(decimals, value.z)};
}

float RoundToDecimals(int decimals, float value) {
    const float power = PowerOfTen(decimals);
    const double scaled = value * power;
    const double whole = std::trunc(scaled);
    const double fraction = scaled - whole;
    const bool even = std::fmod(whole, 2.0) == 0.0;
    double rounded = 0.0;
    if (scaled >= 0.0) {
        // 0.125 to two decimals scales to 12.5 and goes to the even 12, giving 0.12; 0.375 scales
        // to 37.5 and goes to 38.
        rounded = fraction == 0.5 ? (even ? whole : whole + 1.0) : std::floor(scaled + 0.5);
    } else {
        // Mirrors the positive case: `trunc` cuts towards zero, so the fraction is negative here
        // and the odd neighbour steps down.
        rounded = fraction == -0.5 ? (even ? whole : whole - 1.0) : std::ceil(scaled - 0.5);
    }
    return static_cast<float>(rounded / power);
}

Vector3 RoundToDecimals(int decimals, const Vector3& value) {
    return {RoundToDecimals(decimals, value.x), RoundToDecimals(decimals, value.y), RoundToDecimals(decimals, value.z)};
}

} // namespace sitework::MathEx
