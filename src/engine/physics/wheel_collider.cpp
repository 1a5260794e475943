// A wheel's suspension: a ray that carries the nearest body above it.
#include "engine_api/physics/wheel_collider.h"

#include "engine/physics/bullet_math.h"
#include "engine/physics/changed_places.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/suspension.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

void JointSpring::DescribeFields(FieldTable<JointSpring>& fields) {
    fields.Add("spring", &JointSpring::spring);
    fields.Add("damper", &JointSpring::damper);
    fields.Add("targetPosition", &JointSpring::targetPosition);
}

void WheelCollider::DescribeFields(FieldTable<WheelCollider>& fields) {
    fields.Add("center", &WheelCollider::center);
    fields.Add("radius", &WheelCollider::radius);
    fields.Add("suspensionDistance", &WheelCollider::suspensionDistance);
    fields.Add("suspensionSpring", &WheelCollider::suspensionSpring);
    fields.Add("forceAppPointDistance", &WheelCollider::forceAppPointDistance);
    fields.Add("steerAngle", &WheelCollider::steerAngle);
    fields.Add("bridgeAngle", &WheelCollider::bridgeAngle);
    fields.Add("motorTorque", &WheelCollider::motorTorque);
}
SITEWORK_COMPONENT(WheelCollider);

// The search starts at the wheel's own transform and climbs parent by parent. A body that is
// inactive or disabled does not end it: the climb goes on, so an active body higher up can still
// be found. The result is empty when the root is passed without one.
Ref<Rigidbody> WheelCollider::AttachedRigidbody() const {
    for (Ref<Transform> at = GetTransform(); at; at = at->Parent()) {
        if (const Ref<Rigidbody> found = at->GetComponent<Rigidbody>(); found && found->IsActiveAndEnabled()) {
            return found;
        }
    }
    return {};
}

// Gives back the nearest hit and, as a side effect, replaces `castAhead` with the other part of
// the same cast, stored beside the inputs it was made with. The body passed over is kept there as
// a bare address, which does not keep it alive.
std::optional<RaycastHit> WheelCollider::CastRay(const Ray& ray, float length, LayerMask layers,
                                                 const Rigidbody& passedOver) {
    engine::PhysicsSystem& physics = engine::PhysicsSystem::Get();
    const LayerMask own = physics.LayersMeeting(GetGameObject().Layer());
    engine::SharedRayHits hits = engine::CastSharedRay(ray, length, layers, own, passedOver);
    engine::ChangedPlaces& changes = physics.World().World().Changes();
    // The suspension's step asks about the ray's box whether the cast still stands.
    changes.Watch(
        engine::ChangedPlaces::Box::Between(engine::ToBullet(ray.origin), engine::ToBullet(ray.GetPoint(length))));
    castAhead = CastAhead{
        ray, length, own, &passedOver, physics.WorldRevision(), changes.Now(), std::move(hits.first), hits.firstTied};
    // A member of a local is not moved on return by itself, so without the `std::move` the hit
    // would be copied.
    return std::move(hits.nearest);
}

// Leans the ground's normal towards `up` once it is steeper than `bridgeAngle`. With a
// `bridgeAngle` of 30 and a normal 35 from `up`, `beyond` is 5 and the blend weight is 5 /
// `kBridgeBlend`. The weight grows from zero at the threshold, so the normal does not jump there.
Vector3 WheelCollider::ContactNormal(const Vector3& groundNormal, const Vector3& up) const {
    if (bridgeAngle >= kNoBridge) {
        return groundNormal;
    }
    const float beyond = Vector3::Angle(groundNormal, up) - bridgeAngle;
    if (beyond <= 0.0f) {
        return groundNormal;
    }
    return Vector3::Lerp(groundNormal, up, beyond / kBridgeBlend).Normalized();
}

void WheelCollider::SetMotorTorque(float torque) {
    // Setting the same torque again notes no change.
    if (torque != motorTorque) {
        motorTorque = torque;
        // The torque is stored even when there is no physics system to tell.
        if (engine::PhysicsSystem* physics = engine::PhysicsSystem::TryGet()) {
            physics->NoteWheelChange(); // a wheel sleeping with its body may have to step again
        }
    }
}

float WheelCollider::SprungMass() const {
    return engine::Suspension::SprungMass(*this);
}

void WheelCollider::OnEnable() {
    engine::PhysicsSystem::Get().Add(*this);
}

void WheelCollider::OnParentChanged() {
    // A disabled wheel is left alone here, as `OnEnable` adds it later.
    if (IsActiveAndEnabled()) { // its body is found again
        engine::PhysicsSystem::Get().Remove(*this);
        engine::PhysicsSystem::Get().Add(*this);
    }
}

void WheelCollider::OnDisable() {
    engine::PhysicsSystem::Get().Remove(*this);
    engine::Suspension::Clear(*this);
}

} // namespace sitework
