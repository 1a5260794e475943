/// Dents a vehicle where it hits things: the vertices of its body meshes and collision meshes near the impact are
/// pushed along the blow, never further than a limit from where they were made, and listed parts are knocked out
/// of place and twisted. A repair moves everything back gradually; a restore puts it back at once. The dents can be
/// read out as the displaced vertices of each mesh, and laid on again, which is how they outlast a save.
#pragma once

#include "engine_api/input/key_code.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/subscription.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sitework {

class Mesh;
class MeshCollider;
class MeshFilter;
class Transform;
class VehicleController;

class VehicleDamage final : public Behaviour {
public:
    /// One displaced vertex of a visual mesh: the mesh's place in `meshes`, the vertex and its offset.
    struct Dent {
        std::int32_t mesh = 0;
        std::int32_t vertex = 0;
        Vector3 offset;
        bool operator==(const Dent&) const = default;
    };

    static void DescribeFields(FieldTable<VehicleDamage>& fields);

    bool IsRepairing() const { return repairing; }
    float GetMeshDamage() const { return meshDamage; }
    float GetColliderDamage() const { return colliderDamage; }
    float GetNodeDamage() const { return nodeDamage; }
    /// Starts the repair as the key does; a damage waiting out of the updates for the key comes back into them.
    void StartRepair();
    void RestoreNow();

    /// One impact at a point of the vehicle's frame with a velocity there, as the vehicle reports it.
    void ApplyImpact(const Vector3& localPoint, const Vector3& localVelocity);
    /// Whether a blow dents: the player's collision damage option; none always do.
    std::function<bool()> damageEnabled;

    /// The visual meshes' displaced vertices, and the same laid on undamaged meshes (the collision meshes follow).
    std::vector<Dent> GetDents() const;
    void ApplyDents(const std::vector<Dent>& dents);

    /// Whose impacts dent: unset, the vehicle on the same object; without one only `ApplyImpact` does.
    Ref<VehicleController> vehicle;
    std::vector<Ref<MeshFilter>> meshes;
    std::vector<Ref<MeshCollider>> colliders;
    std::vector<Ref<Transform>> nodes;
    float minImpactSpeed = 1.0f;
    float impactScale = 1.0f;
    float radius = 1.0f;
    float maxDisplacement = 0.5f;
    float noise = 0.1f;
    float nodeRotationRadius = 0.5f;
    float maxNodeRotation = 14.0f;
    float nodeRotationScale = 10.0f;
    float repairSpeed = 0.1f;
    bool repairKeyEnabled = true;
    KeyCode repairKey = KeyCode::R;

protected:
    void Start() override;
    void Update() override;

private:
    void OnImpact();
    /// Dents `vertices`, a mesh's in the frame of `transform`, by a blow at `at`. Returns the mean displacement of the
    /// vertices that it reached, or nothing when it reached none and left them as they were.
    std::optional<float> DentVertices(std::vector<Vector3>& vertices, const std::vector<Vector3>& undamaged,
                                      const Transform& transform, const Vector3& at, const Vector3& blow) const;
    static void Reshape(Mesh& mesh, const std::vector<Vector3>& vertices);
    /// The mesh of `meshes[index]` that only this vehicle draws, copied from the model's at the first call.
    const std::shared_ptr<Mesh>& OwnMesh(std::size_t index);
    /// Whether `meshes[index]` draws a mesh of its own, no longer the model's.
    bool DrawsOwnMesh(std::size_t index) const;
    float DeformColliders(const Vector3& at, const Vector3& blow);
    float DeformNode(std::size_t index, const Vector3& at, const Vector3& blow);
    void RebuildColliders();
    bool RepairStep(float dt);
    void Prepare();

    std::vector<std::vector<Vector3>> undamagedMeshes;
    /// The shared meshes of the model that `meshes` drew when the damage was prepared.
    std::vector<std::shared_ptr<Mesh>> modelMeshes;
    std::vector<std::vector<Vector3>> undamagedColliders;
    std::vector<Vector3> undamagedNodePositions;
    std::vector<Quaternion> undamagedNodeRotations;
    bool prepared = false;
    bool repairing = false;
    float meshDamage = 0;
    float colliderDamage = 0;
    float nodeDamage = 0;
    Subscription impactSubscription;
};

} // namespace sitework
