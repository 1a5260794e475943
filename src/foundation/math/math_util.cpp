// Ground-plane polygon tests, triangle areas, easing of a parameter and matrix products for placement, ground, cargo,
// camera, traffic and world code.
#include "foundation/math/math_util.h"

#include <limits>

namespace sitework::MathUtil {

// Plain functions without shared state, in three groups: matrix products, ground-plane geometry
// and easing. Both products are built in a local matrix and stored last, so `result` may be one of
// the operands. The overlap tests build on each other: `SegmentTouchesPolygon` hands its segment
// to `PolygonsOverlap`, which combines `PointInPolygonXZ` for vertices with `SegmentsIntersectXZ`
// for edges. Polygons are implicitly closed, so the last vertex joins the first without being
// repeated.
void Multiply(Matrix4x4& result, const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 product = Matrix4x4::Zero();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            product(row, column) = a(row, 0) * b(0, column) + a(row, 1) * b(1, column) + a(row, 2) * b(2, column) +
                                   a(row, 3) * b(3, column);
        }
    }
    result = product;
}

// The bottom row of `b` is still read, through the a(row, 3) terms, so it must hold (0, 0, 0, 1)
// for the result to equal the full product.
void MultiplyAffine(Matrix4x4& result, const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 product = Matrix4x4::Zero();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            product(row, column) = a(row, 0) * b(0, column) + a(row, 1) * b(1, column) + a(row, 2) * b(2, column) +
                                   a(row, 3) * b(3, column);
        }
    }
    product.SetRow(3, {0.0f, 0.0f, 0.0f, 1.0f});
    result = product;
}

float TriangleArea3D(const Vector3& a, const Vector3& b, const Vector3& c) {
    return 0.5f * Vector3::Cross(a - b, a - c).Magnitude();
}

float TriangleArea(const Vector3& a, const Vector3& b, const Vector3& c) {
    // The absolute value makes the winding irrelevant. For (0, 0), (4, 0) and (0, 3) in x and z
    // the sum is 12 and the area 6.
    return Mathf::Abs((a.x * (b.z - c.z) + b.x * (c.z - a.z) + c.x * (a.z - b.z)) * 0.5f);
}

bool PointInPolygonXZ(std::span<const Vector3> polygon, const Vector3& point) {
    bool inside = false;
    // Pairs the first vertex with the last to close the outline. For an empty polygon this wraps
    // round, but the loop never runs and j is not used.
    std::size_t j = polygon.size() - 1;
    for (std::size_t i = 0; i < polygon.size(); j = i++) {
        const Vector3& a = polygon[i];
        const Vector3& b = polygon[j];
        // Each edge includes its lower end and excludes its upper one, so a ray through a shared
        // vertex is not counted twice. Edges of constant z never pass, which keeps the divisor
        // below from being zero.
        if ((a.z <= point.z && point.z < b.z) || (b.z <= point.z && point.z < a.z)) {
            const float crossing = (b.x - a.x) * (point.z - a.z) / (b.z - a.z) + a.x;
            if (point.x < crossing) {
                inside = !inside;
            }
        }
    }
    return inside;
}

void PolygonBoundsXZ(std::span<const Vector3> polygon, Vector3& min, Vector3& max) {
    constexpr float kLargest = std::numeric_limits<float>::max();
    min = {kLargest, 0.0f, kLargest};
    max = {-kLargest, 0.0f, -kLargest};
    for (const Vector3& vertex : polygon) {
        if (vertex.x < min.x) {
            min.x = vertex.x;
        }
        if (vertex.z < min.z) {
            min.z = vertex.z;
        }
        // Tested separately from the minimum, not as an else, because the first vertex has to set
        // both bounds.
        if (vertex.x > max.x) {
            max.x = vertex.x;
        }
        if (vertex.z > max.z) {
            max.z = vertex.z;
        }
    }
}

// inMin and inMax must differ. The output range may run downwards: 15 from [0, 10] to [200, 100]
// gives 100.
float RemapClamped(float value, float inMin, float inMax, float outMin, float outMax) {
    const float clamped = Mathf::Clamp(value, inMin, inMax);
    return (outMax - outMin) * (clamped - inMin) / (inMax - inMin) + outMin;
}

bool SegmentsIntersectXZ(const Vector3& a1, const Vector3& a2, const Vector3& b1, const Vector3& b2) {
    // The parameters along both segments, left as fractions so that nothing is divided.
    const float rx = a2.x - a1.x;
    const float rz = a2.z - a1.z;
    const float denominator = rz * (b1.x - b2.x) - rx * (b1.z - b2.z);
    if (denominator == 0.0f) {
        return false;
    }
    const float alongA = (a1.x - b1.x) * (b1.z - b2.z) - (a1.z - b1.z) * (b1.x - b2.x);
    const float alongB = rx * (a1.z - b1.z) - rz * (a1.x - b1.x);
    if (denominator > 0.0f) {
        return alongB >= 0.0f && alongB <= denominator && alongA >= 0.0f && alongA <= denominator;
    }
    // A negative denominator reverses the comparisons. The diagonals (0, 0)-(2, 2) and (0, 2)-(2,
    // 0) give -8 with -4 along each, so they cross halfway.
    return alongA <= 0.0f && alongA >= denominator && alongB <= 0.0f && alongB >= denominator;
}

bool SegmentTouchesPolygon(std::span<const Vector3> polygon, const Vector3& p1, const Vector3& p2) {
    const Vector3 segment[2] = {p1, p2};
    // The segment must come first, since only the first argument's vertices are tested: swapped, a
    // segment wholly inside the polygon would be missed.
    return PolygonsOverlap(segment, polygon);
}

bool PolygonsOverlap(std::span<const Vector3> a, std::span<const Vector3> b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (PointInPolygonXZ(b, a[i])) {
            return true;
        }
        const Vector3& a1 = a[i];
        const Vector3& a2 = a[(i + 1) % a.size()];
        for (std::size_t j = 0; j < b.size(); ++j) {
            if (SegmentsIntersectXZ(a1, a2, b[j], b[(j + 1) % b.size()])) {
                return true;
            }
        }
    }
    return false;
}

float EaseInOutQuad(float t, float start, float end) {
    const float u = 2.0f * t;
    const float change = end - start;
    if (u < 1.0f) {
        return start + change / 2.0f * u * u;
    }
    // Both halves give start + change / 2 at t = 0.5; at t = 0.75 this one has covered 0.875 of
    // the change.
    return start - change / 2.0f * ((u - 1.0f) * (u - 3.0f) - 1.0f);
}

float EaseInOutCubic(float t, float start, float end) {
    const float u = 2.0f * t;
    const float half = (end - start) / 2.0f;
    if (u < 1.0f) {
        return start + half * u * u * u;
    }
    const float v = u - 2.0f;
    return start + half * (v * v * v + 2.0f);
}

float EaseInOutSine(float t, float start, float end) {
    return start - (end - start) / 2.0f * (std::cos(Mathf::kPi * t) - 1.0f);
}

float EaseOutSine(float t, float start, float change) {
    // A quarter of a sine wave: fastest at t = 0 and level at t = 1, where it reaches start +
    // change.
    return start + change * std::sin(t * Mathf::kPi / 2.0f);
}

float SmoothStep01(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// Unlike `SmoothStep01`, the second derivative is also zero at both ends, so the acceleration
// starts and stops without a jump.
float SmootherStep01(float t) {
    return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f);
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // The dot product is the cosine only for unit vectors. The clamp keeps a rounding excess above
    // 1 from making `acos` return NaN.
    const float dot = Mathf::Clamp(from.x * to.x + from.y * to.y + from.z * to.z, -1.0f, 1.0f);
    const float angle = std::acos(dot) * Mathf::kRad2Deg;
    return Vector3::Dot(axis, Vector3::Cross(from, to)) < 0.0f ? -angle : angle;
}

} // namespace sitework::MathUtil
