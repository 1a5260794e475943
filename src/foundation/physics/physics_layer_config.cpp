// The one place that holds the game's physics layer masks: every ray, cast, overlap test and particle collision takes
// its mask from here.
#include "foundation/physics/physics_layer_config.h"

#include "engine_api/physics/physics.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

// The particle mask is not among the fields, since OnInitialize derives it from the base mask.
void PhysicsLayerConfig::DescribeFields(FieldTable<PhysicsLayerConfig>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Add("baseMask", &PhysicsLayerConfig::baseMask);
    fields.Add("machineColliderMask", &PhysicsLayerConfig::machineColliderMask);
    fields.Add("wheelMask", &PhysicsLayerConfig::wheelMask);
    fields.Add("pickingMask", &PhysicsLayerConfig::pickingMask);
    fields.Add("worldMask", &PhysicsLayerConfig::worldMask);
    fields.Add("cameraLineMask", &PhysicsLayerConfig::cameraLineMask);
    fields.Add("cameraSphereMask", &PhysicsLayerConfig::cameraSphereMask);
    fields.Add("placementMask", &PhysicsLayerConfig::placementMask);
}

void PhysicsLayerConfig::ApplyArmLayerMeets() {
    if (Physics::LayersCollidingWith(PhysicsLayer::ActiveArm) == kActiveArmMeets &&
        Physics::LayersCollidingWith(PhysicsLayer::ParkedArm) == kParkedArmMeets) {
        return;
    }
    for (int layer = 0; layer < kLayerCount; ++layer) {
        // The last argument is true for a layer to ignore, hence the negation: layer 28 is in both
        // sets and collides, layer 0 is in neither and passes. Each set names the other arm layer,
        // so the two writes to the pair 25 and 31 agree; naming it in one set alone would make
        // them contradict each other.
        Physics::IgnoreLayerCollision(PhysicsLayer::ActiveArm, layer, !kActiveArmMeets.Contains(layer));
        Physics::IgnoreLayerCollision(PhysicsLayer::ParkedArm, layer, !kParkedArmMeets.Contains(layer));
    }
}

Routine PhysicsLayerConfig::OnInitialize() {
    // The copy is taken once, so a later change of baseMask does not reach the particle mask.
    particleMask = baseMask.Without(kUnprobedLayer, kHookMarkerLayer);
    co_return;
}

SITEWORK_COMPONENT(PhysicsLayerConfig);

} // namespace sitework
