// Vector operations written out on plain floats, with explicit epsilons: products, lengths, angles, bases, projections
// to the plane and the analysis of a point set's span.
#include "foundation/math/vector_math.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <utility>

namespace sitework::VectorMath {

// Length is the base of nearly everything here: Normalize, SetLength and AddLength divide by it
// only after testing it against the caller's epsilon, and the angles build on Normalize.
// AnalyzePointSet is the one multi-step algorithm: it finds the bounds, then the point farthest
// from a line, then the point farthest from a plane, each step using the axes and indices that the
// previous one stored in the PointSetSpan. No state is kept between calls; results go into the
// arguments passed by reference or the return value.
float Length(const Vector3& v) {
    return std::sqrt(SqrLength(v));
}

float Normalize(Vector3& v, float epsilon) {
    const float length = Length(v);
    // A length equal to epsilon still counts as usable. A NaN length fails the comparison too, so
    // such a vector becomes zero instead of spreading NaN.
    if (epsilon <= length) {
        const float inverse = 1.0f / length;
        v = {v.x * inverse, v.y * inverse, v.z * inverse};
        return length;
    }
    v = Zero;
    return 0.0f;
}

Vector3 NormalizedCross(const Vector3& a, const Vector3& b) {
    Vector3 cross = Cross(a, b);
    // The epsilon applies to the cross product, not to the inputs: parallel vectors give zero, and
    // so do two perpendicular ones of length 0.001, whose product is only 0.000001 long.
    Normalize(cross, kDefaultEpsilon);
    return cross;
}

float SetLength(Vector3& v, float length, float epsilon) {
    const float current = Length(v);
    if (epsilon <= current) {
        // Scaling by the ratio avoids a separate normalisation: (0, 3, 4) set to length 10 is
        // doubled to (0, 6, 8).
        v = v * (length / current);
        return length;
    }
    v = Zero;
    return 0.0f;
}

float AddLength(Vector3& v, float delta, float epsilon) {
    const float current = Length(v);
    if (epsilon <= current) {
        const float length = current + delta;
        // With (0, 3, 4) and a delta of -7 the new length is -2, the factor -0.4 and the vector
        // (0, -1.2, -1.6).
        v = v * (length / current);
        return length;
    }
    v = Zero;
    return 0.0f;
}

float AngleRadians(const Vector3& a, const Vector3& b) {
    Vector3 unitA = a;
    Vector3 unitB = b;
    Normalize(unitA, kDefaultEpsilon);
    Normalize(unitB, kDefaultEpsilon);
    // Rounding can push the dot product of two unit vectors slightly past 1 or -1, where acos
    // gives NaN; the clamp prevents that.
    return std::acos(Mathf::Clamp(Dot(unitA, unitB), -1.0f, 1.0f));
}

float AngleDegrees(const Vector3& a, const Vector3& b) {
    return AngleRadians(a, b) * Mathf::kRad2Deg;
}

float SignedAngleRadians(const Vector3& a, const Vector3& b, const Vector3& axis) {
    Vector3 unitA = a;
    Vector3 unitB = b;
    Normalize(unitA, kDefaultEpsilon);
    Normalize(unitB, kDefaultEpsilon);
    const float angle = std::acos(Mathf::Clamp(Dot(unitA, unitB), -1.0f, 1.0f));
    // Only the sign of the dot product is used. From x to y the cross product is +z, so an axis of
    // +z gives +90 degrees and -z gives -90. A dot product of zero, as for opposite vectors, keeps
    // the angle positive.
    return Dot(Cross(unitA, unitB), axis) < 0.0f ? -angle : angle;
}

float SignedAngleDegrees(const Vector3& a, const Vector3& b, const Vector3& axis) {
    return SignedAngleRadians(a, b, axis) * Mathf::kRad2Deg;
}

void OrthonormalBasis(Vector3& tangent, Vector3& bitangent, const Vector3& n) {
    const auto inverseRoot = [](float s) { return s == 0.0f ? 0.0f : 1.0f / std::sqrt(s); };
    // Leaving out the smaller of x and y keeps the root well away from zero: for a unit normal the
    // two squares that remain add up to at least one half. A zero normal gives two zero vectors
    // through inverseRoot.
    if (Mathf::Abs(n.x) >= Mathf::Abs(n.y)) {
        const float k = inverseRoot(n.x * n.x + n.z * n.z);
        tangent = {-n.z * k, 0.0f, n.x * k};
        bitangent = {n.y * tangent.z, n.z * tangent.x - n.x * tangent.z, -n.y * tangent.x};
    } else {
        const float s = n.y * n.y + n.z * n.z;
        const float k = inverseRoot(s);
        tangent = {0.0f, n.z * k, -n.y * k};
        bitangent = {-s * k, n.x * n.y * k, n.x * n.z * k};
    }
}

DropCode DominantDropAxis(float x, float y, float z) {
    const bool yOverX = Mathf::Abs(y) > Mathf::Abs(x);
    const float largest = yOverX ? Mathf::Abs(y) : Mathf::Abs(x);
    // Both comparisons are strict, so ties prefer X, then Y, then Z: (1, 1, 1) drops X, while
    // (0.2, -0.9, 0.3) drops Y.
    if (Mathf::Abs(z) > largest) {
        return DropCode::Z;
    }
    return yOverX ? DropCode::Y : DropCode::X;
}

std::string ToText(const Vector3& v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

namespace {

/// The set's bounds, its largest side as the extent, and the two points at that side's ends as the first spanning
/// points; the earliest point wins a tie.
PointSetSpan SpanOfBounds(std::span<const Vector3> points) {
    PointSetSpan span;
    // Needs at least one point; the caller has already turned away an empty list. All the indices
    // start at 0, the point that seeds both bounds.
    const Vector3& first = points[0];
    Vector3 min = first;
    Vector3 max = first;
    std::array<int, 3> minIndex{};
    std::array<int, 3> maxIndex{};
    for (std::size_t i = 1; i < points.size(); ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            const float coordinate = points[i][axis];
            if (coordinate < min[axis]) {
                min[axis] = coordinate;
                minIndex[static_cast<std::size_t>(axis)] = static_cast<int>(i);
            } else if (coordinate > max[axis]) {
                max[axis] = coordinate;
                maxIndex[static_cast<std::size_t>(axis)] = static_cast<int>(i);
            }
        }
    }
    span.minX = min.x;
    span.minY = min.y;
    span.minZ = min.z;
    span.maxX = max.x;
    span.maxY = max.y;
    span.maxZ = max.z;

    span.extent = max.x - min.x;
    span.indices[0] = minIndex[0];
    span.indices[1] = maxIndex[0];
    // The x side is the starting choice and a later axis must be strictly longer to replace it, so
    // equal sides resolve in the order x, y, z.
    for (int axis = 1; axis < 3; ++axis) {
        if (max[axis] - min[axis] > span.extent) {
            span.extent = max[axis] - min[axis];
            span.indices[0] = minIndex[static_cast<std::size_t>(axis)];
            span.indices[1] = maxIndex[static_cast<std::size_t>(axis)];
        }
    }
    return span;
}

/// The point farthest from the line through `origin` along the unit `axis`, and its distance; `none` and 0 when
/// every point lies on it.
std::pair<int, float> FarthestFromLine(std::span<const Vector3> points, Vector3 origin, Vector3 axis, int none) {
    int farthest = none;
    float best = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector3 d = points[i] - origin;
        // Subtracting the part of d along the axis leaves the perpendicular offset. This holds
        // only for a unit axis, since the dot product is taken as the length of that part.
        const float off = Length(d - axis * Dot(d, axis));
        if (off > best) {
            best = off;
            farthest = static_cast<int>(i);
        }
    }
    return {farthest, best};
}

/// The point farthest from the plane through `origin` across the unit `normal`.
struct PlaneOutlier {
    int index;
    float distance = 0.0f;
    /// On the normal's side of the plane, or in it.
    bool above = false;
};

PlaneOutlier FarthestFromPlane(std::span<const Vector3> points, Vector3 origin, Vector3 normal, int none) {
    PlaneOutlier outlier{none};
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The signed distance from the plane; its size picks the outlier and its sign is kept as
        // the side.
        const float height = Dot(points[i] - origin, normal);
        if (Mathf::Abs(height) > outlier.distance) {
            outlier = {static_cast<int>(i), Mathf::Abs(height), height >= 0.0f};
        }
    }
    return outlier;
}

} // namespace

std::optional<PointSetSpan> AnalyzePointSet(std::span<const Vector3> points, float tolerance) {
    if (tolerance < 0.0f || points.empty()) {
        return std::nullopt;
    }
    PointSetSpan span = SpanOfBounds(points);
    const auto point = [&](int index) { return points[static_cast<std::size_t>(index)]; };
    // The origin is the point at the low end of the longest side, and all later distances are
    // measured from it.
    span.origin = point(span.indices[0]);
    if (span.extent < tolerance) {
        span.dimension = 0;
        span.indices[1] = span.indices[2] = span.indices[3] = span.indices[0];
        return span;
    }

    // The axis joins two actual points and need not follow a coordinate axis: from (0, 0, 0) to
    // (4, 3, 0) it is (0.8, 0.6, 0), while the extent stays 4, the longest side.
    span.axes[0] = (point(span.indices[1]) - span.origin).Normalized();
    const auto [offLine, lineDistance] = FarthestFromLine(points, span.origin, span.axes[0], span.indices[0]);
    span.indices[2] = offLine;
    // With an extent of 10 and a tolerance of 0.01, a point 0.05 off the line is under the limit
    // of 0.1, so the set counts as a line. The unused indices then repeat the second point.
    if (lineDistance < span.extent * tolerance) {
        span.dimension = 1;
        span.indices[2] = span.indices[3] = span.indices[1];
        return span;
    }

    Vector3 second = point(span.indices[2]) - span.origin;
    // Removing the part along the first axis makes the second perpendicular to it, so the cross
    // product below is a unit normal of the plane.
    second = second - span.axes[0] * Dot(span.axes[0], second);
    span.axes[1] = second.Normalized();
    span.axes[2] = Cross(span.axes[0], span.axes[1]);
    const PlaneOutlier offPlane = FarthestFromPlane(points, span.origin, span.axes[2], span.indices[0]);
    span.indices[3] = offPlane.index;
    if (offPlane.distance < span.extent * tolerance) {
        span.dimension = 2;
        span.indices[3] = span.indices[2];
    } else {
        span.dimension = 3;
        // The side is recorded for a solid set only; in a flat one the outlier is within the
        // tolerance and its sign means little.
        span.positiveSide = offPlane.above;
    }
    return span;
}

} // namespace sitework::VectorMath
