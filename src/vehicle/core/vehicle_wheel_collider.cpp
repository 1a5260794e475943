// One wheel of a vehicle: the engine's suspension ray on the wheel's pivot, set up from the wheel's own spring, damper
// and travel (all real units, scaled by the vehicle's force scale), with the engine's tyre friction left out because
// the vehicle controller computes the tyre forces.
#include "vehicle/core/vehicle_wheel_collider.h"

#include "engine_api/math/mathf.h"
#include "engine_api/objects/transform.h"
#include "engine_api/objects/update_waits.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/raycast_hit.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/physics/wheel_collider.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/physics/gravity_util.h"
#include "foundation/physics/physics_layer_config.h"
#include "machines/core/machine.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace sitework {

namespace {
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
/// Any torque but 0 keeps the engine's body awake.
constexpr float kWakeTorque = 0.00001f;

QueryFilter WheelRayFilter() {
    const LayerMask mask =
        PhysicsLayerConfig::Instance() ? PhysicsLayerConfig::GetWheelRaycastMask() : PhysicsLayerConfig::kQueryDefault;
    return QueryFilter::Solid(mask);
}

/// The nearest solid hit along the ray that is not the wheel's own vehicle, whose colliders the ray passes over.
std::optional<RaycastHit> CastWheelRay(const Vector3& origin, const Vector3& direction, float length,
                                       const Rigidbody* own) {
    return own ? Physics::Raycast({origin, direction}, length, WheelRayFilter(), *own)
               : Physics::Raycast({origin, direction}, length, WheelRayFilter());
}

/// The rotation about x of a local rotation, in radians within 0..2 pi.
float SpinOf(const Transform& mesh) {
    return Mathf::Repeat(mesh.LocalEulerAngles().x * kDegToRad, Mathf::kTwoPi);
}
} // namespace

void VehicleWheelCollider::DescribeFields(FieldTable<VehicleWheelCollider>& fields) {
    fields.Add("mass", &VehicleWheelCollider::mass);
    fields.Add("radius", &VehicleWheelCollider::radius);
    fields.Add("center", &VehicleWheelCollider::center);
    fields.Add("suspensionDistance", &VehicleWheelCollider::suspensionDistance);
    fields.Add("suspensionTarget", &VehicleWheelCollider::suspensionTarget);
    fields.Add("springRate", &VehicleWheelCollider::springRate);
    fields.Add("damperRate", &VehicleWheelCollider::damperRate);
    fields.Add("wheelTransform", &VehicleWheelCollider::wheelTransform);
    fields.Add("caliperTransform", &VehicleWheelCollider::caliperTransform);
    fields.Add("meshTransform", &VehicleWheelCollider::meshTransform);
    fields.Add("steeringTransform", &VehicleWheelCollider::steeringTransform);
    fields.Add("moveMesh", &VehicleWheelCollider::moveMesh);
    fields.Add("rotateMesh", &VehicleWheelCollider::rotateMesh);
    fields.Add("visualOffset", &VehicleWheelCollider::visualOffset);
}

WheelCollider& VehicleWheelCollider::EnsureEngineCollider() {
    if (!engineCollider) {
        engineCollider = GetComponent<WheelCollider>();
    }
    if (!engineCollider) {
        engineCollider = &GetGameObject().AddComponent<WheelCollider>();
    }
    return *engineCollider;
}

Transform& VehicleWheelCollider::GetWheelTransform() const {
    return GetTransform();
}

void VehicleWheelCollider::Initialise() {
    if (initialised) {
        return;
    }
    // The settings as edited: travel, radius and mass never reach zero.
    mass = std::max(mass, 0.1f);
    radius = std::max(radius, 0.01f);
    suspensionDistance = std::max(suspensionDistance, 0.01f);
    suspensionTarget = Mathf::Clamp01(suspensionTarget);
    springRate = std::max(springRate, 1.0f);
    damperRate = std::max(damperRate, 0.0f);

    EnsureEngineCollider();
    Configure(true);
    const Ref<Rigidbody> body = GetComponentInParent<Rigidbody>();
    ownBody = body;
    bodyTransform = body ? Ref<Transform>(body->GetTransform()) : Ref<Transform>(GetTransform());
    caliperUnderWheel = wheelTransform && caliperTransform && caliperTransform->IsChildOf(*wheelTransform);
    meshUnderWheel = wheelTransform && meshTransform && meshTransform->IsChildOf(*wheelTransform);
    meshUnderCaliper = caliperTransform && meshTransform && meshTransform->IsChildOf(*caliperTransform);
    visualPosition = GetTransform().Position();
    if (meshTransform) {
        spinAngle = SpinOf(*meshTransform);
    }
    initialised = true;
}

void VehicleWheelCollider::Reinitialise() {
    ResumeWithdrawnUpdates(*this);
    Initialise();
    EnsureEngineCollider();
    Configure(true);
    if (meshTransform) {
        spinAngle = SpinOf(*meshTransform);
    }
}

void VehicleWheelCollider::SetSpringRate(float rate) {
    springRate = std::max(rate, 1.0f);
    if (engineCollider) {
        Configure(true);
    }
}

void VehicleWheelCollider::SetSuspension(float distance, float spring, float damper) {
    suspensionDistance = std::max(distance, 0.01f);
    springRate = std::max(spring, 1.0f);
    damperRate = std::max(damper, 0.0f);
    if (engineCollider) {
        Configure(true);
    }
}

void VehicleWheelCollider::SetBridgeAngle(float degrees) {
    bridgeAngle = degrees;
    if (engineCollider) {
        engineCollider->bridgeAngle = degrees;
    }
}

void VehicleWheelCollider::Configure(bool full) {
    WheelCollider& engine = *engineCollider;
    engine.SetMotorTorque(hold ? 0.0f : kWakeTorque);
    if (!full) {
        return;
    }
    engine.center = center + Vector3::Up() * (suspensionDistance * (1.0f - suspensionTarget));
    engine.suspensionDistance = suspensionDistance;
    engine.radius = radius;
    engine.bridgeAngle = bridgeAngle;
    // The spring must at least carry its share of the body within the travel.
    const float weight = engine.SprungMass() * GravityUtil::GetMagnitude();
    JointSpring& spring = engine.suspensionSpring;
    spring.spring = std::max(springRate * SpringScale, weight / suspensionDistance);
    spring.damper = damperRate * SpringScale;
    spring.targetPosition = Mathf::Clamp01(weight / spring.spring / suspensionDistance);
}

void VehicleWheelCollider::Start() {
    startFrame = Time::FrameCount();
}

void VehicleWheelCollider::PhysicsStep() {
    if (!engineCollider) {
        Log::Error(*this, "{} has no engine wheel collider", GetGameObject().Name());
        return;
    }
    Configure(false);
    previousSteering = steering;
    steering = steerAngle;
    // By the second frame after its start every update of a frame has passed it once.
    if (steering == previousSteering && Time::FrameCount() >= startFrame + 2) {
        SuspendUpdates(); // the next step would write what this one wrote
    }
}

void VehicleWheelCollider::SetHold(bool value) {
    if (value != hold) {
        hold = value;
        ResumeWithdrawnUpdates(*this);
    }
}

void VehicleWheelCollider::WaitAside() {
    if (UpdatesSuspended()) {
        WithdrawUpdates(*this);
    }
}

bool VehicleWheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!engineCollider) {
        Log::Error(*this, "{} has no engine wheel collider", GetGameObject().Name());
        return false;
    }
    const std::optional<WheelHit> found = engineCollider->GetGroundHit();
    if (!found) {
        return false;
    }
    hit = *found;
    return true;
}

bool VehicleWheelCollider::RefineContact(WheelHit& hit) const {
    // Cast by the engine's wheel when it can, whose suspension then takes its ground from the same ray.
    const float length = suspensionDistance + radius;
    const Vector3 down = GetDownDirection();
    const std::optional<RaycastHit> ray =
        engineCollider && ownBody
            ? engineCollider->CastRay({GetWorldCenter(), down}, length, WheelRayFilter().layers, *ownBody)
            : CastWheelRay(GetWorldCenter(), down, length, ownBody.Get());
    if (!ray) {
        return false;
    }
    hit.point = ray->point;
    hit.normal = engineCollider ? engineCollider->ContactNormal(ray->normal, -down) : ray->normal;
    return true;
}

float VehicleWheelCollider::GetCompression(const Vector3& contactPoint) const {
    const float depth = -GetTransform().InverseTransformPoint(contactPoint).y;
    return suspensionDistance - (depth - radius) - suspensionDistance * (1.0f - suspensionTarget);
}

void VehicleWheelCollider::SetForcePoint(float compression) {
    WheelCollider& engine = EnsureEngineCollider();
    engine.forceAppPointDistance = compression - suspensionDistance * engine.suspensionSpring.targetPosition;
}

const JointSpring& VehicleWheelCollider::GetSpring() const {
    return engineCollider->suspensionSpring;
}

void VehicleWheelCollider::SetSteering(float angle, BodyAxes* axes) {
    if (engineCollider) {
        BodyAxes own;
        engineCollider->steerAngle = UseRawSteerAngle ? angle : CorrectedSteerAngle(angle, axes ? *axes : own);
    }
    if (angle != steerAngle) {
        ResumeWithdrawnUpdates(*this);
    }
    steerAngle = angle;
}

float VehicleWheelCollider::CorrectedSteerAngle(float angle, BodyAxes& axes) const {
    const Transform& own = GetTransform();
    const Transform& body = bodyTransform ? *bodyTransform : own;
    if (axes.body != &body) {
        axes = {&body, body.Rotation(), body.Up(), body.Forward(), body.Right(), std::nullopt};
    }
    // A wheel's pivot that is only moved on its body takes the body's rotation, and with it the body's axes.
    const bool bodyTurn = std::bit_cast<std::array<std::uint32_t, 4>>(own.Rotation()) ==
                          std::bit_cast<std::array<std::uint32_t, 4>>(axes.rotation);
    if (bodyTurn && angle == 0.0f && axes.unturned) {
        return *axes.unturned;
    }
    // A wheel that no axle steers keeps its forward axis: turned by no angle about its finite up it comes back as it
    // was, so the turn's sines are left out.
    const Vector3 up = bodyTurn ? axes.up : own.Up();
    const Vector3 forward = bodyTurn ? axes.forward : own.Forward();
    const bool unturned = angle == 0.0f && SurvivesNoTurn(forward) && up.IsFinite();
    const Vector3 turned = unturned ? forward : Quaternion::AngleAxis(angle, up) * forward;
    const Vector3 flat = Vector3::ProjectOnPlane(turned, axes.up);
    const float unsigned_ = Vector3::Angle(axes.forward, flat);
    const float corrected = Vector3::Dot(flat, axes.right) < 0.0f ? -unsigned_ : unsigned_;
    if (bodyTurn && unturned) {
        axes.unturned = corrected;
    }
    return corrected;
}

Vector3 VehicleWheelCollider::GetWorldCenter() const {
    const Vector3 local = engineCollider ? engineCollider->center : center;
    return GetTransform().TransformPoint(local);
}

Vector3 VehicleWheelCollider::GetDownDirection() const {
    return -GetTransform().Up();
}

void VehicleWheelCollider::UpdateVisual() {
    const float fixedTime = Time::FixedTime();
    const float t = Mathf::InverseLerp(fixedTime, fixedTime + Time::FixedDeltaTime(), Time::Now());
    const float steer = Mathf::Lerp(previousSteering, steering, t);

    // At rest nothing under the wheel moves: the visuals stay where they stand.
    const bool resting = ownBody && ownBody->IsSleeping() && angularVelocity == 0.0f && visualPlaced;
    if (resting && steer == visualSteer) {
        return;
    }
    visualPlaced = true;
    visualSteer = steer;
    // The suspension's ray of the last step gives the ground, measured along the wheel's own axis so that a body drawn
    // between its steps carries its wheels with it. While the engine's ray is off, the wheel keeps its place.
    const Transform& own = GetTransform();
    const Vector3 up = own.Up();
    if (engineCollider && engineCollider->IsActiveAndEnabled()) {
        const std::optional<WheelHit> hit = engineCollider->GetGroundHit();
        const float distance = hit ? Vector3::Dot(GetWorldCenter() - hit->point, up) : 0.0f;
        visualExtension = std::max(hit ? distance - radius : suspensionDistance, 0.0f);
        visualGrounded = hit.has_value();
    }

    spinAngle = std::fmod(spinAngle + angularVelocity * Time::DeltaTime(), Mathf::kTwoPi);

    // Down the wheel's own axis, as `GetDownDirection` has it.
    visualPosition =
        own.Position() + -up * (visualExtension + visualOffset - suspensionDistance * (1.0f - suspensionTarget));
    if (wheelTransform) {
        wheelTransform->SetPosition(visualPosition);
    }
    if (caliperTransform) {
        caliperTransform->SetPosition(visualPosition);
        caliperTransform->SetLocalEulerAngles({0.0f, steer, 0.0f});
    }
    if (meshTransform) {
        if (moveMesh && ((wheelTransform && caliperTransform) || (!meshUnderWheel && !meshUnderCaliper))) {
            meshTransform->SetPosition(visualPosition);
        }
        if (rotateMesh) {
            const float meshSteer = caliperTransform && meshUnderCaliper ? 0.0f : steer;
            meshTransform->SetLocalEulerAngles({spinAngle * kRadToDeg, meshSteer, 0.0f});
        }
    }
    if (steeringTransform) {
        steeringTransform->SetLocalEulerAngles({0.0f, steer, 0.0f});
    }
}

void VehicleWheelCollider::UpdateColliderActivation(int mode) {
    WheelCollider& engine = EnsureEngineCollider();
    if (mode == kParkedActivation) {
        const Ref<Machine> machine = GetComponentInParent<Machine>(true);
        if (machine && machine->IsParked() && engine.IsEnabled()) {
            engine.SetEnabled(false);
        }
    } else if (!engine.IsEnabled()) {
        engine.SetEnabled(true);
    }
}

SITEWORK_COMPONENT(VehicleWheelCollider);

} // namespace sitework
