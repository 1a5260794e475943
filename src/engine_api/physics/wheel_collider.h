/// A wheel's suspension: a ray that carries the nearest body above it. Tyre forces are the game's.
#pragma once

#include "engine_api/math/ray.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/component.h"
#include "engine_api/physics/layer_mask.h"
#include "engine_api/physics/raycast_hit.h"

#include <cstdint>
#include <optional>

namespace sitework {

class Collider;
class Rigidbody;

namespace engine {
class Suspension;
}

struct JointSpring {
    float spring = 70.0f;
    float damper = 9.0f;
    /// The share of the travel that the game expects to be used at rest. The force does not depend on it.
    float targetPosition = 0.5f;

    static void DescribeFields(FieldTable<JointSpring>& fields);
};

struct WheelHit {
    Vector3 point;
    Vector3 normal;
    /// Along the ground, as steered.
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0.0f;
    Ref<Collider> collider;
};

/// The ray runs down from `center`, the top of the travel, for `suspensionDistance` + `radius`. It ignores triggers
/// and its own vehicle. The ground pushes back along its normal (see `bridgeAngle` for ground too steep for a track)
/// with spring x compression + damping, never less than nothing, and with a stiff stop beyond the travel. It has no
/// shape, so nothing hits it.
class WheelCollider final : public Component {
public:
    Vector3 center;
    float radius = 0.5f;
    float suspensionDistance = 0.3f;
    JointSpring suspensionSpring;
    /// How far above the bottom of the wheel at rest the force acts.
    float forceAppPointDistance = 0.0f;
    /// Degrees.
    float steerAngle = 0.0f;
    /// Degrees between the ground's normal and the wheel's up axis up to which the ground meets the wheel along its
    /// normal. Ground that slopes further against the wheel, such as the side of a step or of a cut's end face, meets
    /// it more and more along the wheel's own up axis, wholly so `kBridgeBlend` further on: so a track's road wheel
    /// rides on its belt, which bridges such an edge and meets it with its own flat face, where the steep side would
    /// push a tyre straight back. 90, as a tyre: always along the ground's normal.
    float bridgeAngle = kNoBridge;
    static constexpr float kNoBridge = 90.0f;
    static constexpr float kBridgeBlend = 15.0f;

    /// Drives nothing, but any other value than 0 keeps the body awake.
    float MotorTorque() const { return motorTorque; }
    void SetMotorTorque(float torque);

    Ref<Rigidbody> AttachedRigidbody() const;
    /// The share of the body's mass that rests on this wheel, by where the centre of mass lies among the wheels.
    float SprungMass() const;

    /// The normal along which ground of `groundNormal` meets the wheel whose up axis is `up` (see `bridgeAngle`).
    Vector3 ContactNormal(const Vector3& groundNormal, const Vector3& up) const;

    /// As of the end of the last physics step.
    std::optional<WheelHit> GetGroundHit() const { return IsGrounded() ? groundHit : std::nullopt; }
    bool IsGrounded() const { return groundHit && groundHit->collider; }
    /// The nearest solid hit of `layers` along `ray` within `length`, passing over `passedOver`, as
    /// `Physics::Raycast` finds it. When it is the suspension's own ray the same cast gives the suspension its ground
    /// in the coming physics step, unless something that a ray may meet changes first.
    std::optional<RaycastHit> CastRay(const Ray& ray, float length, LayerMask layers, const Rigidbody& passedOver);

    static void DescribeFields(FieldTable<WheelCollider>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;

private:
    friend class engine::Suspension;
    /// What `CastRay` found for the suspension's layers, and of which ray, at which revision of the world and where
    /// the world's log of changed places stood.
    struct CastAhead {
        Ray ray;
        float length = 0;
        LayerMask layers;
        const Rigidbody* passedOver = nullptr;
        std::uint64_t revision = 0;
        std::uint64_t since = 0;
        std::optional<RaycastHit> first;
        /// Whether another collider lay as near as `first`, which the order of the broad phase's walk then chose.
        bool tied = false;
    };

    float motorTorque = 0.0f;
    std::optional<WheelHit> groundHit;
    std::optional<CastAhead> castAhead;
};

} // namespace sitework
