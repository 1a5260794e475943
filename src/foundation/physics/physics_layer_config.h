/// The one place that holds the game's physics layer masks: every ray, cast, overlap test and particle collision
/// takes its mask from here. The masks are set in the scene; the particle mask is made from the base mask.
#pragma once

#include "engine_api/physics/layer_mask.h"
#include "foundation/core/manager.h"
#include "foundation/physics/physics_layer.h"

namespace sitework {

class PhysicsLayerConfig final : public Manager<PhysicsLayerConfig> {
public:
    /// Layers that particles of tools and ground pass through.
    static constexpr int kUnprobedLayer = 23;
    static constexpr int kHookMarkerLayer = 16;
    /// What the queries of the masks below see unless the scene says otherwise: every layer that a ray sees, but not
    /// the working arms' boxes, which only stop other bodies.
    static constexpr LayerMask kQueryDefault =
        LayerMask::DefaultRaycast().Without(PhysicsLayer::ActiveArm, PhysicsLayer::ParkedArm);
    /// The layers that a working arm's boxes meet, in play and standing by: the machines, the traffic and the town's
    /// buildings. Not layer 0, which holds every collider that no one gave a layer, the bucket's own contacts with
    /// the ground among them.
    static constexpr LayerMask kActiveArmMeets = LayerMask::Of(PhysicsLayer::ParkedMachine, PhysicsLayer::ParkedArm,
                                                               PhysicsLayer::kTrafficLayer, PhysicsLayer::Building);
    static constexpr LayerMask kParkedArmMeets = LayerMask::Of(PhysicsLayer::ActiveMachine, PhysicsLayer::ActiveArm,
                                                               PhysicsLayer::kTrafficLayer, PhysicsLayer::Building);

    /// Ground and objects: downward rays, resting tests, the hook's markers (without layer 16), dispensers.
    LayerMask baseMask = kQueryDefault;
    /// A machine collects its solid colliders on these layers.
    LayerMask machineColliderMask = kQueryDefault;
    LayerMask wheelMask = kQueryDefault;
    /// Rays from the main camera through a point of the screen.
    LayerMask pickingMask = LayerMask::DefaultRaycast();
    /// What the camera, the digging tools and the ground tools collide with.
    LayerMask worldMask = kQueryDefault;
    LayerMask cameraLineMask = LayerMask::DefaultRaycast();
    LayerMask cameraSphereMask = LayerMask::DefaultRaycast();
    /// Box casts of machine placement.
    LayerMask placementMask = kQueryDefault;

    static void DescribeFields(FieldTable<PhysicsLayerConfig>& fields);

    // The masks of the scene's instance, which must exist.
    static LayerMask GetBaseMask() { return Instance()->baseMask; }
    /// The base mask, or in a scene without layer settings the queries' default.
    static LayerMask GetBaseMaskOrDefault() { return Instance() ? Instance()->baseMask : kQueryDefault; }
    /// The base mask without layers 23 and 16; made when the managers are set up.
    static LayerMask GetParticleCollisionMask() { return Instance()->particleMask; }
    static LayerMask GetMachineColliderMask() { return Instance()->machineColliderMask; }
    static LayerMask GetWheelRaycastMask() { return Instance()->wheelMask; }
    static LayerMask GetPickingMask() { return Instance()->pickingMask; }
    static LayerMask GetWorldCollisionMask() { return Instance()->worldMask; }
    static LayerMask GetCameraLineMask() { return Instance()->cameraLineMask; }
    static LayerMask GetCameraSphereMask() { return Instance()->cameraSphereMask; }
    static LayerMask GetPlacementMask() { return Instance()->placementMask; }

    Routine OnInitialize() override;

    /// Sets which layers the arms' boxes collide with (`kActiveArmMeets`, `kParkedArmMeets`); all others pass. A
    /// machine with an arm calls it as it collects its colliders; once set, it changes nothing.
    static void ApplyArmLayerMeets();

private:
    LayerMask particleMask;
};

} // namespace sitework
