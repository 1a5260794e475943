/// What a vehicle's model shows of its driver's controls and its state: the steering wheel turns with the steering,
/// the brake and reversing lamps light, the dashboard's lamps show the ignition, a stalled engine and the handbrake,
/// and the speedometer's and rev counter's needles turn. It only reads the vehicle's data bus.
#pragma once

#include "engine_api/input/key_code.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/behaviour.h"
#include "vehicle/effects/fixed_step_value.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace sitework {

class GameObject;
class Transform;
class VehicleController;

class VehicleVisualEffects final : public Behaviour {
public:
    static void DescribeFields(FieldTable<VehicleVisualEffects>& fields);

    /// Unset, the vehicle on the same object.
    Ref<VehicleController> vehicle;

    // Steering wheel: turned about its own z axis.
    Ref<Transform> steeringWheel;
    /// Degrees from full left to full right.
    float steeringWheelRange = 420;

    // Lights.
    std::vector<Ref<GameObject>> brakeLightsOn;
    std::vector<Ref<GameObject>> brakeLightsOff;
    std::vector<Ref<GameObject>> reverseLightsOn;
    std::vector<Ref<GameObject>> reverseLightsOff;
    std::vector<Ref<GameObject>> headLights;
    bool headLightsOn = false;
    KeyCode lightsKey = KeyCode::L;

    // Dashboard: needles turned about their own z axis, from the angle at nothing to that at full deflection.
    Ref<Transform> rpmNeedle;
    float maxRpm = 7000;
    float rpmNeedleMinAngle = 0;
    float rpmNeedleMaxAngle = -270;
    Ref<Transform> speedNeedle;
    /// km/h.
    float maxSpeed = 220;
    float speedNeedleMinAngle = 0;
    float speedNeedleMaxAngle = -270;
    std::vector<Ref<GameObject>> ignitionOn;
    std::vector<Ref<GameObject>> ignitionOff;
    Ref<GameObject> stalledOn;
    Ref<GameObject> stalledOff;
    Ref<GameObject> handbrakeOn;
    Ref<GameObject> handbrakeOff;

    /// One physics step: the steering, the speed and the engine's speed are sampled.
    void Sample();
    /// One frame, at `fraction` of the way through the physics step; `lightsKeyDown` when the light key went down.
    void Show(float fraction, bool lightsKeyDown);

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    /// The player drives (or works) this vehicle's machine: only then does it take the machine keys.
    bool IsDriven() const;
    bool ReadsLightsKey() const;
    /// Turns it to `z` unless it stands there already: a standing vehicle writes none of its poses.
    static void Turn(Transform& transform, const Vector3& rest, float z, float& shown);

    FixedStepValue steering;
    FixedStepValue speed;
    FixedStepValue rpm;
    /// The vehicle of the last sample, and its bus's count of changes then.
    Ref<VehicleController> sampledVehicle;
    std::uint64_t sampledChanges = 0;
    /// Samples taken, and how many there were, the vehicle and its bus's count of changes when all was last shown.
    std::uint64_t samples = 0;
    std::uint64_t shownSamples = 0;
    Ref<VehicleController> shownVehicle;
    std::uint64_t shownChanges = 0;
    Vector3 wheelRest;
    Vector3 speedNeedleRest;
    Vector3 rpmNeedleRest;
    /// What the lamps show.
    struct Lamps {
        bool braking = false;
        bool reverse = false;
        bool headLights = false;
        bool off = false;
        bool stalled = false;
        bool handbrake = false;

        bool operator==(const Lamps&) const = default;
    };
    /// The lamps last set, none at first: nothing else sets them, so they are set again only when they change.
    std::optional<Lamps> shownLamps;
    // The angles last written, none at first.
    float shownSteering = kNotShown;
    float shownSpeed = kNotShown;
    float shownRpm = kNotShown;
    static constexpr float kNotShown = std::numeric_limits<float>::quiet_NaN();
};

} // namespace sitework
