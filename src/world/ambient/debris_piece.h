/// A light thing that the wind blows about the town, a sheet of newspaper: a thin wrapper round its rigid body, which
/// the debris spawner places, pushes and puts back.
#pragma once

#include "engine_api/math/vector3.h"
#include "foundation/core/managed_behaviour.h"

namespace sitework {

class Rigidbody;

class DebrisPiece final : public ManagedBehaviour {
public:
    static void DescribeFields(FieldTable<DebrisPiece>& fields);

    /// At rest at `position`, and shown.
    void Activate(const Vector3& position);
    /// At rest at the origin, unturned and hidden.
    void Deactivate();
    /// A push of the wind: an acceleration of `direction` x `strength` x 25 for one step.
    void Push(const Vector3& direction, float strength);
    void SetVelocity(const Vector3& direction, float strength);
    /// How far it lies from `point` over the ground, heights left out.
    float HorizontalDistanceTo(const Vector3& point) const;

    Ref<Rigidbody> body;
};

} // namespace sitework
