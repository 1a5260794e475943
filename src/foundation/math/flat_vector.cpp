// Distances in the ground plane (y set to 0) and the relative float comparison that goes with them.
#include "foundation/math/flat_vector.h"

#include <algorithm>
#include <limits>

namespace sitework::FlatVector {

namespace {
constexpr float kBoundaryEpsilon = 0.001f;
}

float DistanceXZ(const Vector3& a, const Vector3& b) {
    return std::sqrt(SqrDistanceXZ(a, b));
}

std::vector<int> BoundaryVertexIndices(std::span<const Vector3> points) {
    constexpr float kLargest = std::numeric_limits<float>::max();
    // The bounds start inside out so that the first point sets all four.
    float minX = kLargest;
    float maxX = -kLargest;
    float minZ = kLargest;
    float maxZ = -kLargest;
    for (const Vector3& point : points) {
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
        minZ = std::min(minZ, point.z);
        maxZ = std::max(maxZ, point.z);
    }
    std::vector<int> indices;
    // A second pass is needed because the bounds are known only after every point has been seen.
    // The tolerance is relative: with a largest x of 100, a point at 99.9 still counts, as 0.1 /
    // 199.9 is about 0.0005.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector3& point = points[i];
        if (NearlyEqual(point.x, minX, kBoundaryEpsilon) || NearlyEqual(point.x, maxX, kBoundaryEpsilon) ||
            NearlyEqual(point.z, minZ, kBoundaryEpsilon) || NearlyEqual(point.z, maxZ, kBoundaryEpsilon)) {
            indices.push_back(static_cast<int>(i));
        }
    }
    return indices;
}

bool NearlyEqual(float a, float b, float epsilon) {
    if (a == b) {
        return true;
    }
    const float difference = Mathf::Abs(a - b);
    // Against zero the quotient below would be 1 however small the other number is, so this case
    // compares the plain difference instead.
    if (a == 0.0f || b == 0.0f || difference < Mathf::kEpsilon) {
        return difference < Mathf::kEpsilon * epsilon;
    }
    return difference / (Mathf::Abs(a) + Mathf::Abs(b)) < epsilon;
}

} // namespace sitework::FlatVector
