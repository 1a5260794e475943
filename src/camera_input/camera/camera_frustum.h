/// The six planes of the main camera's view volume, refreshed once a frame, and the visibility questions that
/// streaming, instanced drawing, traffic and cargo ask of it. Every test is a handful of dot products with an early
/// exit on the first plane that separates, and nothing allocates.
#pragma once

#include "engine_api/math/bounds.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace sitework {

class Camera;
class Collider;
class Mesh;
class Renderer;

/// What a sphere or a box is to the view volume.
enum class FrustumClass { Outside = 0, Inside = 1, Crossing = 2 };

class CameraFrustum {
public:
    /// Plane rows.
    enum Plane { kLeft = 0, kRight, kBottom, kTop, kNear, kFar, kPlaneCount };

    /// One plane: a point p is on the inner side when a·p.x + b·p.y + c·p.z + d >= 0; (a, b, c) is of unit length.
    struct PlaneRow {
        float a = 0, b = 0, c = 0, d = 0;
    };

    /// Recomputes the planes from the camera's projection and view; `HasChanged` then says whether it moved.
    void Update(const Camera& camera);
    /// Builds the planes from a projection times world-to-camera matrix (OpenGL clip space).
    void SetFromMatrix(const Matrix4x4& viewProjection);

    /// The camera's position, rotation or far clip changed at the last update.
    bool HasChanged() const { return changed; }
    float LastFarClip() const { return lastFarClip; }
    const std::array<PlaneRow, kPlaneCount>& Planes() const { return planes; }

    /// A drawn-instance record that holds a `position`.
    template <class Item>
    bool IsSphereVisible(const Item& item, float radius) const {
        return IsSphereVisibleVec(item.position, radius);
    }
    bool IsSphereVisibleVec(const Vector3& centre, float radius) const {
        return IsSphereVisibleXyz(centre.x, centre.y, centre.z, radius);
    }
    /// A sphere touching a plane from outside still counts. Inline: the culling of instances asks it of each one.
    bool IsSphereVisibleXyz(float x, float y, float z, float radius) const {
        for (const PlaneRow& plane : planes) {
            if (plane.a * x + plane.b * y + plane.c * z + plane.d < -radius) {
                return false;
            }
        }
        return true;
    }
    FrustumClass ClassifySphere(const Vector3& centre, float radius) const;
    /// As `IsSphereVisibleXyz`, asking only the planes whose bits (1 << `Plane`) `planeBits` holds.
    bool IsSphereVisibleXyz(float x, float y, float z, float radius, std::uint32_t planeBits) const {
        for (std::uint32_t bits = planeBits; bits != 0; bits &= bits - 1) {
            const PlaneRow& plane = planes[static_cast<std::size_t>(std::countr_zero(bits))];
            if (plane.a * x + plane.b * y + plane.c * z + plane.d < -radius) {
                return false;
            }
        }
        return true;
    }
    /// The spheres of one radius about any points within the box from `low` to `high`, as `IsSphereVisibleXyz` would
    /// answer them: Inside when it passes every one, Outside when it passes none, and Crossing when each must be
    /// asked. An answer near a plane is Crossing, so that rounding never tells one apart from its own test. For
    /// Crossing, `crossing` (when given) gets the bits of the planes that each must still be asked: every sphere
    /// passes the others, as the box does.
    FrustumClass ClassifySpheresWithin(const Vector3& low, const Vector3& high, float radius,
                                       std::uint32_t* crossing = nullptr) const;
    /// Inside every plane by more than the radius.
    bool IsSphereInside(const Vector3& centre, float radius) const;
    /// As the sphere test with the far plane moved to `viewDistance`.
    bool IsSphereWithinDistance(const Vector3& centre, float viewDistance, float radius) const;
    float PlaneDistance(int row, float x, float y, float z) const;

    /// False when all eight corners lie outside one plane.
    bool AreBoundsVisibleByCorners(const Bounds& bounds) const;
    bool IsColliderVisible(const Collider& collider) const;
    /// The sphere about the centre with the largest extent as its radius.
    bool AreBoundsVisibleAsSphere(const Bounds& bounds) const {
        return IsBoxVisibleAsSphere(bounds.center, bounds.extents);
    }
    bool IsBoxVisibleAsSphere(const Vector3& centre, const Vector3& extents) const;
    FrustumClass ClassifyBounds(const Bounds& bounds) const;
    bool AreBoundsInside(const Bounds& bounds) const;
    /// False only when the box is wholly outside a plane.
    bool AreBoundsVisible(const Bounds& bounds) const;
    /// The mesh's own local bounds, untransformed.
    bool IsMeshVisible(const Mesh& mesh) const;
    bool IsRendererVisible(const Renderer& renderer) const;

private:
    /// Squared movement below which the camera stands still.
    static constexpr float kStillSqrDistance = 1e-10f;

    std::array<PlaneRow, kPlaneCount> planes{};
    float lastFarClip = 0;
    bool changed = false;
    Vector3 lastPosition;
    Quaternion lastRotation = Quaternion::Identity();
};

} // namespace sitework
