/// What the vehicle controller knows of one wheel after each physics step: contact, suspension, load, contact
/// velocity, tyre force and spin. Wheel effects, ground work, sound and telemetry read it. Forces in newtons of the
/// physics bodies (real newtons x 0.002), speeds in m/s, angles in degrees.
#pragma once

#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "engine_api/physics/wheel_collider.h"

namespace sitework {

class PhysicMaterial;
class Rigidbody;
class VehicleWheelCollider;
struct GroundMaterial;

struct WheelState {
    Ref<VehicleWheelCollider> wheelCollider;
    /// 1 for the wheels of a steered axle, else 0.
    int wheelTag = 0;
    float steerAngle = 0.0f;
    float extraLoad = 0.0f;
    float extraLoadMaxFraction = 0.0f;

    bool grounded = false;
    WheelHit groundHit;
    /// The body of the collider under the wheel, as its step found it: none off the ground or on static ground.
    Ref<Rigidbody> groundBody;
    const GroundMaterial* groundMaterial = nullptr;
    /// Cache key of the ground look-up; a value no collider has, so that the first look-up always runs.
    const PhysicMaterial* lastPhysicMaterial = reinterpret_cast<const PhysicMaterial*>(&lastPhysicMaterial);

    float compression = 0.0f;
    float compressionRatio = 0.0f;
    /// Never below 10.
    float load = 0.0f;
    float normalizedLoad = 0.0f;
    Vector3 externalForce;
    float extraLoadApplied = 0.0f;
    Vector3 contactVelocity;
    Vector3 slopeForce;
    /// x sideways, y forward.
    Vector2 localVelocity;
    Vector2 slopeHold;
    Vector2 holdForce;

    /// rad/s.
    float angularVelocity = 0.0f;
    /// x lateral, y longitudinal.
    Vector2 tireForce;
    float reactionTorque = 0.0f;
    float lateralSlipVelocity = 0.0f;
    float longitudinalSlipVelocity = 0.0f;
    float combinedSlip = 0.0f;
    Vector2 appliedForce;
    float driveTorque = 0.0f;
    float brakeTorque = 0.0f;
};

} // namespace sitework
