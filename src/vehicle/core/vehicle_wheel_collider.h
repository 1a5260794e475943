/// One wheel of a vehicle: the engine's suspension ray on the wheel's pivot, set up from the wheel's own spring,
/// damper and travel (all real units, scaled by the vehicle's force scale), with the engine's tyre friction left out
/// because the vehicle controller computes the tyre forces. Every frame it places, steers and spins the visible wheel.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"
#include "engine_api/physics/wheel_collider.h"

#include <optional>

namespace sitework {

class Rigidbody;
class Transform;
struct JointSpring;
struct WheelState;

class VehicleWheelCollider final : public Behaviour {
public:
    /// kg, given to the wheel's drivetrain node.
    float mass = 20.0f;
    /// m.
    float radius = 0.3f;
    /// The engine ray's centre in the wheel object's frame.
    Vector3 center;
    /// m of travel.
    float suspensionDistance = 0.25f;
    /// Rest position within the travel, 0 to 1.
    float suspensionTarget = 0.5f;
    /// N/m and N s/m of the real machine.
    float springRate = 30000.0f;
    float damperRate = 1500.0f;
    Ref<Transform> wheelTransform;
    /// Follows the wheel centre and the steering only.
    Ref<Transform> caliperTransform;
    /// The visible wheel: moved, steered and spun.
    Ref<Transform> meshTransform;
    /// Turned by the steering, not moved.
    Ref<Transform> steeringTransform;
    bool moveMesh = true;
    bool rotateMesh = true;
    /// m the visible wheel hangs below its centre.
    float visualOffset = 0.02f;

    /// Shared by every wheel: the vehicles' force scale, written at their set-up and every physics step.
    static inline float SpringScale = 1.0f;
    /// Steering angles go to the engine ray as they are, not corrected for a tilted wheel object.
    static inline bool UseRawSteerAngle = false;

    WheelState* wheelState = nullptr;

    WheelCollider& EnsureEngineCollider();
    WheelCollider* GetEngineCollider() const { return engineCollider.Get(); }
    Transform& GetWheelTransform() const;
    /// True while the ray touches the ground; fills `hit`.
    bool GetGroundHit(WheelHit& hit) const;
    /// Replaces the contact point and normal by the wheel's own ray, the normal as the engine's wheel takes it; false
    /// when it finds nothing.
    bool RefineContact(WheelHit& hit) const;
    /// m the contact point presses the wheel above its rest position.
    float GetCompression(const Vector3& contactPoint) const;
    void SetForcePoint(float compression);
    const JointSpring& GetSpring() const;
    /// The axes of the body against which a steering angle is corrected for a tilted wheel object: the same for
    /// every wheel of that body, so that a vehicle steering all its wheels in a frame takes them once.
    struct BodyAxes {
        const Transform* body = nullptr;
        Quaternion rotation;
        Vector3 up;
        Vector3 forward;
        Vector3 right;
        /// The angle of a wheel at no steering angle that is turned as the body is, to the bit: once worked out, the
        /// same for every such wheel of the body.
        std::optional<float> unturned;
    };
    /// Degrees. `axes`, when given, keeps the axes of the last body measured and hands them to the next wheel of it.
    void SetSteering(float angle, BodyAxes* axes = nullptr);
    void SetAngularVelocity(float value) { angularVelocity = value; }
    float GetAngularVelocity() const { return angularVelocity; }
    void SetHold(bool value);
    bool GetHold() const { return hold; }
    /// While its step would write what the last wrote, it waits aside from the engine's ticks (a parked machine's).
    void WaitAside();
    /// Places, steers and spins the visuals; the vehicle calls it every frame.
    void UpdateVisual();
    /// Sets the engine ray up afresh and takes the spin from the mesh's pose.
    void Reinitialise();
    /// A new spring rate (at least 1), handed to the suspension at once: the suspension takes the edited settings only
    /// when it is configured, so a spring written straight into `springRate` while it runs would change nothing.
    void SetSpringRate(float rate);
    /// A new travel, spring and damper, handed to the suspension at once in the same way.
    void SetSuspension(float distance, float spring, float damper);
    /// Degrees of slope against the wheel beyond which the ground meets it along its own up axis, as the belt under
    /// a track's road wheel bridges the end face of a cut (`WheelCollider::bridgeAngle`); `WheelCollider::kNoBridge`,
    /// as for a tyre, until a tracked vehicle sets its wheels up so.
    void SetBridgeAngle(float degrees);
    /// `kParkedActivation`: switch the engine ray off while the machine is parked; any other mode switches it back on.
    void UpdateColliderActivation(int mode);
    static constexpr int kParkedActivation = 1;

    bool IsGrounded() const { return visualGrounded; }
    float GetSteerAngle() const { return steerAngle; }
    float GetSpinAngle() const { return spinAngle; }
    float GetVisualExtension() const { return visualExtension; }
    Vector3 GetVisualPosition() const { return visualPosition; }
    Vector3 GetWorldCenter() const;
    Vector3 GetDownDirection() const;

    /// Set-up once: the engine ray, the cached transforms and the spin of the mesh.
    void Initialise();
    /// The physics step: keeps the engine ray awake unless held, and steps the steering for the visuals. Once a step
    /// changes nothing the wheel waits, left out of the steps, until its hold or steering changes.
    void PhysicsStep();

    static void DescribeFields(FieldTable<VehicleWheelCollider>& fields);

private:
    void Configure(bool full);
    float CorrectedSteerAngle(float angle, BodyAxes& axes) const;
    void Awake() override { Initialise(); }
    void Start() override;
    void FixedUpdate() override { PhysicsStep(); }

    Ref<WheelCollider> engineCollider;
    Ref<Transform> bodyTransform;
    Ref<Rigidbody> ownBody;
    bool caliperUnderWheel = false;
    bool meshUnderWheel = false;
    bool meshUnderCaliper = false;
    /// The frame of its start: the engine drops it from the frame's updates, which it has none of, once it has
    /// been through them, which it is not while it waits.
    int startFrame = 0;
    float steerAngle = 0.0f;
    float previousSteering = 0.0f;
    float steering = 0.0f;
    /// Radians, 0 to 2 pi.
    float spinAngle = 0.0f;
    float angularVelocity = 0.0f;
    float visualExtension = 0.0f;
    Vector3 visualPosition;
    bool visualGrounded = false;
    /// Whether the visuals were placed once, and at which steering angle they were last (degrees).
    bool visualPlaced = false;
    float visualSteer = 0.0f;
    bool hold = false;
    float bridgeAngle = WheelCollider::kNoBridge;
    bool initialised = false;
};

} // namespace sitework
