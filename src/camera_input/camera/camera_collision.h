/// The physics questions that keep the orbit camera out of walls, machines and the ground: line casts from the
/// machine to the camera, a cast from each point of the camera's near plane, a multi-hit ray and a sphere overlap.
/// The controller turns the answers into a pull-in toward the machine.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/physics/layer_mask.h"
#include "engine_api/physics/raycast_hit.h"
#include "foundation/core/managed_behaviour.h"

#include <array>
#include <optional>
#include <vector>

namespace sitework {

class Transform;

class CameraCollision final : public ManagedBehaviour {
public:
    static void DescribeFields(FieldTable<CameraCollision>& fields);

    /// 0 when nothing on the obstruction layers lies between; else how far the first hit lies short of `to`.
    float LinecastDistance(const Vector3& from, const Vector3& to) const;
    /// The same, with the hit when there is one.
    float LinecastDistanceWithHit(const Vector3& from, const Vector3& to, std::optional<RaycastHit>& hit) const;
    /// As `LinecastDistance` on the world layers: the ground lift and the cast from the machine.
    float TargetLinecast(const Vector3& from, const Vector3& to) const;
    /// How much nearer the camera must come so that no corner of its near plane passes through an obstruction
    /// between it and the pivot's line back `distance` from the target; 0 when none does.
    float NearPlaneClearance(const Transform& pivot, const Vector3& cameraPos, const Vector3& targetPos,
                             float distance);
    /// The points of every obstruction hit along from → to, in the engine's order. The list is reused.
    const std::vector<Vector3>& RaycastAllPoints(const Vector3& from, const Vector3& to);
    bool CheckOverlap(const Vector3& position, float radius) const;

    const std::array<Vector3, 5>& NearPlanePoints() const { return nearPlanePoints; }

    LayerMask obstructionMask = LayerMask::DefaultRaycast();
    LayerMask worldMask = LayerMask::DefaultRaycast();
    LayerMask overlapMask = LayerMask::DefaultRaycast();

protected:
    void Awake() override;

private:
    Vector3 pivotForward;
    Vector3 pivotRight;
    Vector3 pivotUp;
    std::array<Vector3, 5> nearPlanePoints{};
    std::vector<Vector3> hitPoints;
};

} // namespace sitework
