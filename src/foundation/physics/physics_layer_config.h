/// The one place that holds the game's physics layer masks: every ray, cast, overlap test and particle collision
/// takes its mask from here. The masks are set in the scene; the particle mask is made from the base mask.
#pragma once

#include "engine_api/physics/layer_mask.h"
#include "foundation/core/manager.h"

namespace sitework {

class PhysicsLayerConfig final : public Manager<PhysicsLayerConfig> {
public:
    /// Layers that particles of tools and ground pass through.
    static constexpr int kUnprobedLayer = 23;
    static constexpr int kHookMarkerLayer = 16;

    /// Ground and objects: downward rays, resting tests, the hook's markers (without layer 16), dispensers.
    LayerMask baseMask = LayerMask::DefaultRaycast();
    /// A machine collects its solid colliders on these layers.
    LayerMask machineColliderMask = LayerMask::DefaultRaycast();
    LayerMask wheelMask = LayerMask::DefaultRaycast();
    /// Rays from the main camera through a point of the screen.
    LayerMask pickingMask = LayerMask::DefaultRaycast();
    /// What the camera, the digging tools and the ground tools collide with.
    LayerMask worldMask = LayerMask::DefaultRaycast();
    LayerMask cameraLineMask = LayerMask::DefaultRaycast();
    LayerMask cameraSphereMask = LayerMask::DefaultRaycast();
    /// Box casts of machine placement.
    LayerMask placementMask = LayerMask::DefaultRaycast();

    static void DescribeFields(FieldTable<PhysicsLayerConfig>& fields);

    // The masks of the scene's instance, which must exist.
    static LayerMask GetBaseMask() { return Instance()->baseMask; }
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

private:
    LayerMask particleMask;
};

} // namespace sitework
