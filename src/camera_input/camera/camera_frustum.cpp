// The six planes of the main camera's view volume, refreshed once a frame, and the visibility questions that streaming,
// instanced drawing, traffic and cargo ask of it.
#include "camera_input/camera/camera_frustum.h"

#include "engine_api/math/mathf.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/mesh.h"
#include "engine_api/rendering/renderer.h"

#include <algorithm>
#include <cmath>

namespace sitework {

namespace {

// Dividing all four terms by the normal's length makes Distance give true world units, which the
// sphere tests need because they compare it with a radius. A plane (0, 2, 0, 6) becomes (0, 1, 0,
// 3).
CameraFrustum::PlaneRow Normalised(Vector4 plane) {
    const float length = std::sqrt(plane.x * plane.x + plane.y * plane.y + plane.z * plane.z);
    // A row without a direction is handed back as it is, since dividing by zero would fill the
    // plane with NaN or infinity.
    if (length <= 0.0f) {
        return {plane.x, plane.y, plane.z, plane.w};
    }
    return {plane.x / length, plane.y / length, plane.z / length, plane.w / length};
}

float Distance(const CameraFrustum::PlaneRow& p, float x, float y, float z) {
    return p.a * x + p.b * y + p.c * z + p.d;
}

/// The corner furthest along the plane's normal; `positive` false gives the one furthest against it.
float VertexDistance(const CameraFrustum::PlaneRow& p, const Vector3& min, const Vector3& max, bool positive) {
    const float x = (p.a >= 0) == positive ? max.x : min.x;
    const float y = (p.b >= 0) == positive ? max.y : min.y;
    const float z = (p.c >= 0) == positive ? max.z : min.z;
    return Distance(p, x, y, z);
}

} // namespace

void CameraFrustum::Update(const Camera& camera) {
    const Transform& transform = camera.GetTransform();
    const Vector3 position = transform.Position();
    const Quaternion rotation = transform.Rotation();
    const float farClip = camera.FarClipPlane();
    // The pose is compared with the last one recorded as a change, not with the previous frame's,
    // so a slow drift adds up until it passes the threshold and is reported. The distance limit is
    // squared: 1e-10 means 1e-5 units of movement.
    const bool still = (position - lastPosition).SqrMagnitude() < kStillSqrDistance &&
                       Quaternion::Dot(rotation, lastRotation) > Quaternion::kEqualityDot &&
                       Mathf::Approximately(lastFarClip, farClip);
    changed = !still;
    if (changed) {
        lastPosition = position;
        lastRotation = rotation;
        lastFarClip = farClip;
    }
    // This runs for a still camera too: a new field of view or aspect alters the projection
    // without setting `changed`.
    SetFromMatrix(camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
}

// In OpenGL clip space a visible point has -w <= x, y, z <= w. Each inequality is a sum or
// difference of matrix rows that is not negative inside, so -w <= x gives r3 + r0 for the left
// plane, and all the normals point inward. A projection with depth from 0 to w would need another
// near plane.
void CameraFrustum::SetFromMatrix(const Matrix4x4& m) {
    const Vector4 r0 = m.Row(0), r1 = m.Row(1), r2 = m.Row(2), r3 = m.Row(3);
    planes[kLeft] = Normalised(r3 + r0);
    planes[kRight] = Normalised(r3 - r0);
    planes[kBottom] = Normalised(r3 + r1);
    planes[kTop] = Normalised(r3 - r1);
    planes[kNear] = Normalised(r3 + r2);
    planes[kFar] = Normalised(r3 - r2);
}

FrustumClass CameraFrustum::ClassifySpheresWithin(const Vector3& low, const Vector3& high, float radius,
                                                  std::uint32_t* crossing) const {
    // A point's own test rounds each product and sum of its plane distance; a ten-thousandth of the sizes involved
    // lies far beyond what that rounding could move it.
    const float reach = std::max(
        {std::abs(low.x), std::abs(low.y), std::abs(low.z), std::abs(high.x), std::abs(high.y), std::abs(high.z)});
    std::uint32_t crossed = 0;
    for (std::size_t row = 0; row < planes.size(); ++row) {
        const PlaneRow& plane = planes[row];
        const float margin = 1e-4f * (1.0f + 3.0f * reach + std::abs(plane.d) + radius);
        // Distance to a plane is linear, so its extremes over the box lie at corners. With a reach
        // of 100, |d| of 50 and a radius of 5 the margin is 0.0356: Outside needs the furthest
        // corner below -5.0356, and a plane is settled as passed only when the least corner
        // reaches -4.9644.
        if (VertexDistance(plane, low, high, true) < -radius - margin) {
            return FrustumClass::Outside;
        }
        if (VertexDistance(plane, low, high, false) < -radius + margin) {
            // The bit is 1 << `Plane`, the form that the `IsSphereVisibleXyz` overload with
            // `planeBits` reads.
            crossed |= 1u << row;
        }
    }
    // Written for Inside as well, as 0. An Outside answer has already returned and leaves the
    // caller's value untouched.
    if (crossing) {
        *crossing = crossed;
    }
    return crossed != 0 ? FrustumClass::Crossing : FrustumClass::Inside;
}

FrustumClass CameraFrustum::ClassifySphere(const Vector3& centre, float radius) const {
    FrustumClass result = FrustumClass::Inside;
    for (const PlaneRow& plane : planes) {
        const float s = Distance(plane, centre.x, centre.y, centre.z);
        if (s < -radius) {
            return FrustumClass::Outside;
        }
        if (s <= radius) {
            // The loop goes on after a crossing, since a later plane may still put the whole
            // sphere outside.
            result = FrustumClass::Crossing;
        }
    }
    return result;
}

bool CameraFrustum::IsSphereInside(const Vector3& centre, float radius) const {
    for (const PlaneRow& plane : planes) {
        // A sphere that just touches a plane from within fails here, in step with
        // `ClassifySphere`, which calls it Crossing.
        if (Distance(plane, centre.x, centre.y, centre.z) <= radius) {
            return false;
        }
    }
    return true;
}

bool CameraFrustum::IsSphereWithinDistance(const Vector3& centre, float viewDistance, float radius) const {
    // Stops short of the far plane, which relies on kFar being the last row.
    for (int row = 0; row < kFar; ++row) {
        if (Distance(planes[row], centre.x, centre.y, centre.z) < -radius) {
            return false;
        }
    }
    // The far plane's normal points back at the camera, so a shorter view lowers the distance.
    // With a far clip of 1000 and a view of 300, a point 250 ahead is 750 from the plane and 750 -
    // 700 = 50 inside the nearer one. `lastFarClip` is recorded by `Update`, not by
    // `SetFromMatrix`.
    const float far = Distance(planes[kFar], centre.x, centre.y, centre.z) + (viewDistance - lastFarClip);
    return far >= -radius;
}

float CameraFrustum::PlaneDistance(int row, float x, float y, float z) const {
    // A row outside the six throws std::out_of_range, a negative one included, as it converts to a
    // huge index.
    return Distance(planes.at(row), x, y, z);
}

bool CameraFrustum::AreBoundsVisibleByCorners(const Bounds& bounds) const {
    const Vector3 c = bounds.center;
    const Vector3 e = bounds.extents;
    for (const PlaneRow& plane : planes) {
        bool anyInside = false;
        // The three bits of `corner` choose the sign on each axis: 5 is +x, -y, +z. The test is
        // strict, so a box that only touches a plane from outside is hidden here, while
        // `AreBoundsVisible` keeps it.
        for (int corner = 0; corner < 8 && !anyInside; ++corner) {
            const float x = c.x + ((corner & 1) != 0 ? e.x : -e.x);
            const float y = c.y + ((corner & 2) != 0 ? e.y : -e.y);
            const float z = c.z + ((corner & 4) != 0 ? e.z : -e.z);
            anyInside = Distance(plane, x, y, z) > 0;
        }
        if (!anyInside) {
            return false;
        }
    }
    return true;
}

bool CameraFrustum::IsColliderVisible(const Collider& collider) const {
    return AreBoundsVisibleByCorners(collider.GetBounds());
}

bool CameraFrustum::IsBoxVisibleAsSphere(const Vector3& centre, const Vector3& extents) const {
    const float radius = std::fmax(extents.x, std::fmax(extents.y, extents.z));
    return IsSphereVisibleVec(centre, radius);
}

FrustumClass CameraFrustum::ClassifyBounds(const Bounds& bounds) const {
    const Vector3 min = bounds.Min();
    const Vector3 max = bounds.Max();
    FrustumClass result = FrustumClass::Inside;
    for (const PlaneRow& plane : planes) {
        if (VertexDistance(plane, min, max, true) < 0) {
            return FrustumClass::Outside;
        }
        if (VertexDistance(plane, min, max, false) < 0) {
            result = FrustumClass::Crossing;
        }
    }
    return result;
}

bool CameraFrustum::AreBoundsInside(const Bounds& bounds) const {
    const Vector3 min = bounds.Min();
    const Vector3 max = bounds.Max();
    for (const PlaneRow& plane : planes) {
        // Testing the corner deepest against the normal is enough: when that one is inside, the
        // other seven are too.
        if (VertexDistance(plane, min, max, false) < 0) {
            return false;
        }
    }
    return true;
}

// Planes are asked one at a time, so a large box near an edge of the volume can pass though it
// lies outside; a box that is in view is not turned away.
bool CameraFrustum::AreBoundsVisible(const Bounds& bounds) const {
    const Vector3 min = bounds.Min();
    const Vector3 max = bounds.Max();
    for (const PlaneRow& plane : planes) {
        if (VertexDistance(plane, min, max, true) < 0) {
            return false;
        }
    }
    return true;
}

bool CameraFrustum::IsMeshVisible(const Mesh& mesh) const {
    return AreBoundsVisible(mesh.GetBounds());
}

bool CameraFrustum::IsRendererVisible(const Renderer& renderer) const {
    return AreBoundsVisible(renderer.GetBounds());
}

} // namespace sitework
