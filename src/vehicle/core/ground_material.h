/// How the surface under a wheel behaves: its grip and drag for the tyre forces, and what it shows (marks, dust) and
/// sounds like. Keyed by the physics material of the ground's collider.
#pragma once

#include "engine_api/objects/ref.h"

#include <memory>

namespace sitework {

class PhysicMaterial;
class GroundMarksRenderer;
class GroundParticleEmitter;
template <class T>
class FieldTable;

struct GroundMaterial {
    /// The key; an unset one matches a collider without a material.
    std::shared_ptr<PhysicMaterial> physicMaterial;
    /// Multiplies the tyre's friction.
    float grip = 1.0f;
    /// Rolling drag of soft ground, per unit load and squared speed.
    float drag = 0.0f;
    Ref<GroundMarksRenderer> marksRenderer;
    Ref<GroundParticleEmitter> particleEmitter;
    /// 0 hard ground; any other value off-road (read by the vehicle's sound).
    int surfaceKind = 0;

    static void DescribeFields(FieldTable<GroundMaterial>& fields);
};

} // namespace sitework
