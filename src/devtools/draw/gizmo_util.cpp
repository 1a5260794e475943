// Shapes for the developer's view on the engine's gizmos: beams, arrows and the shapes of box and sphere colliders.
#include "devtools/draw/gizmo_util.h"

#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/sphere_collider.h"
#include "engine_api/rendering/debug_draw.h"

#include <algorithm>
#include <typeinfo>

namespace sitework {

namespace {

/// Puts back the gizmo matrix when it ends.
class GizmoMatrixScope {
public:
    // The initialiser reads the current matrix before the body sets the new one, so the destructor
    // can put back what was there. The given matrix replaces the old one and isn't multiplied onto
    // it.
    explicit GizmoMatrixScope(const Matrix4x4& matrix) : saved(Gizmos::Matrix()) { Gizmos::SetMatrix(matrix); }
    ~GizmoMatrixScope() { Gizmos::SetMatrix(saved); }
    // A copy would put the same matrix back a second time, at the end of its own life.
    GizmoMatrixScope(const GizmoMatrixScope&) = delete;
    GizmoMatrixScope& operator=(const GizmoMatrixScope&) = delete;

private:
    Matrix4x4 saved;
};

constexpr int kFewestHeadLines = 4;
// The ring's radius as a share of the head length.
constexpr float kHeadRing = 0.4f;
constexpr float kFirstHeadAngle = -45.0f;

} // namespace

// The cube is drawn at the origin with its length along z, and the matrix turns z towards `to` and
// moves the cube to the middle. From (0, 0, 0) to (0, 0, 10) with width 1 and height 2, a 1 x 2 x
// 10 cube sits at (0, 0, 5). It takes whatever gizmo colour is current.
void GizmoUtil::DrawSolidBeam(Vector3 from, Vector3 to, float width, float height) {
    const Vector3 direction = to - from;
    const Vector3 middle = (from + to) * 0.5f;
    const GizmoMatrixScope scope(
        Matrix4x4::TRS(middle, Quaternion::LookRotation(direction.Normalized()), Vector3::One()));
    Gizmos::DrawCube(Vector3::Zero(), {width, height, direction.Magnitude()});
}

std::vector<Vector3> GizmoUtil::ArrowHeadPoints(int headLines, Vector3 from, Vector3 to, float headLength) {
    const Vector3 n = (to - from).Normalized();
    const Vector3 base = to - n * headLength;
    // Asking for one line still gives four, which also keeps the division below away from zero.
    const int count = std::max(headLines, kFewestHeadLines);
    const Vector3 offset = Vector3::Up() * (headLength * kHeadRing);
    const Quaternion look = Quaternion::LookRotation(n);
    // Whole degrees, as the ring has always been drawn: seven lines step 51 degrees and leave a gap.
    const float step = static_cast<float>(360 / count);
    std::vector<Vector3> points;
    points.reserve(static_cast<std::size_t>(count));
    // Four lines step by 90 degrees and so stand at -45, 45, 135 and 225.
    float angle = kFirstHeadAngle;
    for (int i = 0; i < count; ++i) {
        // The right-hand rotation acts first: it rolls the upward offset about z, then `look`
        // turns that flat ring to face along the shaft. Swapped, the roll would be about the
        // world's z and the ring would no longer stand square to the shaft.
        points.push_back(base + (look * Quaternion::Euler(0, 0, angle)) * offset);
        angle += step;
    }
    return points;
}

void GizmoUtil::DrawArrow(int headLines, Vector3 from, Vector3 to, float headLength) {
    Gizmos::DrawLine(from, to);
    for (const Vector3& point : ArrowHeadPoints(headLines, from, to, headLength)) {
        Gizmos::DrawLine(point, to);
    }
}

void GizmoUtil::DrawCollider(const Collider* collider, std::int32_t mode, Color color) {
    // The null test must come before the type test, since typeid on a dereferenced null pointer
    // throws.
    if (mode == 0 || !collider) {
        return;
    }
    // Only these two kinds exactly: a kind derived from them has a shape of its own.
    if (typeid(*collider) == typeid(BoxCollider)) {
        // The exact type has just been checked, so the static cast needs no check of its own.
        DrawColliderBox(static_cast<const BoxCollider&>(*collider), mode, color);
    } else if (typeid(*collider) == typeid(SphereCollider)) {
        DrawColliderSphere(static_cast<const SphereCollider&>(*collider), mode, color);
    }
}

void GizmoUtil::DrawColliderBox(const BoxCollider& collider, std::int32_t mode, Color color) {
    DrawCubeShape(collider.GetTransform(), mode, collider.Size(), collider.Center(), color);
}

void GizmoUtil::DrawColliderSphere(const SphereCollider& collider, std::int32_t mode, Color color) {
    DrawSphereShape(collider.GetTransform(), mode, collider.Radius(), collider.Center(), color);
}

void GizmoUtil::DrawCubeShape(const Transform& transform, std::int32_t mode, Vector3 size, Vector3 centre,
                              Color color) {
    Gizmos::SetColor(color);
    const GizmoMatrixScope scope(transform.LocalToWorldMatrix());
    // The bits are tested separately, so a mode of 3 draws the solid cube and then its wires over
    // it.
    if ((mode & kGizmoSolid) != 0) {
        Gizmos::DrawCube(centre, size);
    }
    if ((mode & kGizmoWire) != 0) {
        Gizmos::DrawWireCube(centre, size);
    }
}

void GizmoUtil::DrawSphereShape(const Transform& transform, std::int32_t mode, float radius, Vector3 centre,
                                Color color) {
    Gizmos::SetColor(color);
    // Centre and radius stay in local units; the matrix alone brings in the object's position,
    // turn and scale.
    const GizmoMatrixScope scope(transform.LocalToWorldMatrix());
    if ((mode & kGizmoSolid) != 0) {
        Gizmos::DrawSphere(centre, radius);
    }
    if ((mode & kGizmoWire) != 0) {
        Gizmos::DrawWireSphere(centre, radius);
    }
}

} // namespace sitework
