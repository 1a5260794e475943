/// The keyboard and input-axis driver of a vehicle: it turns named axes, buttons and keys into the driver's commands
/// on the vehicle's data bus (steering, pedals, clutch, gear and mode requests, the ignition key), latches a parking
/// brake and puts the vehicle back on its wheels on request. It drives nothing else.
#pragma once

#include "engine_api/input/key_code.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"

#include <cstdint>
#include <string>

namespace sitework {

class VehicleController;
class VehicleDataBus;

class VehicleStandardInput final : public Behaviour {
public:
    /// How the throttle and brake axis works.
    enum ThrottleBrakeMode : std::int32_t {
        kPlain = 0,
        /// At a stand with the engine running, braking selects reverse and accelerating selects drive.
        kAutoReverse = 1,
    };
    /// Positions of the ignition key, stored one above the bus value.
    enum KeyPosition : std::int32_t { kKeyOff = 0, kKeyOn = 1, kKeyStart = 2 };

    /// m/s: slower than this backwards counts as rolling back, and slower than this either way as standing.
    static constexpr float kRollingSpeed = 0.5f;
    /// A handbrake or a minimal throttle above this counts as applied.
    static constexpr float kAppliedThreshold = 0.1f;
    /// Below this the digital steering has no input and returns to centre.
    static constexpr float kSteerDeadZone = 0.01f;
    /// Metres that a reset lifts the vehicle.
    static constexpr float kResetLift = 1.6f;
    /// The auxiliary centre-lock value that frees the transmission while the handbrake is on.
    static constexpr std::int32_t kUnlockedCentre = 2;

    Ref<VehicleController> vehicle;
    std::int32_t throttleBrakeMode = kAutoReverse;
    bool autoApplyBrakeOnBackwards = true;
    bool handbrakeDisengagesClutch = true;
    bool unlockTranmissionOnHandbrake = true;
    bool digitalSteering = false;
    /// Digital steering, per second: toward full lock, and back toward centre.
    float steerRate = 0.25f;
    float steerReturnRate = 0.01f;
    KeyCode ignitionKey = KeyCode::K;
    std::string steerAxis = "Steer";
    std::string throttleBrakeAxis = "Pedal";
    std::string handbrakeAxis = "Handbrake";
    std::string clutchAxis = "Clutch";
    std::string gearShiftAxis = "GearShift";
    std::string modeShiftAxis = "ModeShift";
    bool numberKeysSelectGear = true;
    KeyCode neutralKey = KeyCode::N;
    KeyCode reverseKey = KeyCode::R;
    bool resetKeyEnabled = true;
    KeyCode resetKey = KeyCode::Return;
    /// Added to the throttle before it is clamped; the keyboard cruise control writes it.
    float throttleOffset = 0.0f;
    bool invertThrottleOffset = false;
    /// Brake = clamp01(brakeOffset - axis).
    float brakeOffset = 0.0f;
    float minHandbrake = 0.0f;
    float steerOffset = 0.0f;
    float minClutch = 0.0f;

    /// What the per-frame step reads of the devices.
    struct FrameReading {
        bool handbrakeDown = false;
        bool gearShiftDown = false;
        float gearShiftValue = 0.0f;
        bool modeShiftDown = false;
        float modeShiftValue = 0.0f;
        /// The number key 1 to 8 that went down, 0 for none.
        int numberKey = 0;
        bool neutralDown = false;
        bool reverseDown = false;
        bool retarderUpDown = false;
        bool retarderDownDown = false;
        bool resetDown = false;
    };
    /// What the physics step reads of the devices.
    struct PhysicsReading {
        float steerRaw = 0.0f;
        float steer = 0.0f;
        float throttleBrake = 0.0f;
        float handbrake = 0.0f;
        float clutch = 0.0f;
        bool control = false;
        bool ignitionHeld = false;
    };

    /// The two steps on a bus; the physics step answers whether a reset is due now.
    void FrameStep(VehicleDataBus& bus, const FrameReading& reading);
    bool PhysicsStep(VehicleDataBus& bus, const PhysicsReading& reading, float deltaTime);

    void ReleaseParkingBrake() { parkingBrakeLatched = false; }
    bool IsParkingBrakeLatched() const { return parkingBrakeLatched; }
    std::int32_t GetKeyPosition() const { return keyPosition; }
    float GetDigitalSteerValue() const { return digitalSteerValue; }

    static void DescribeFields(FieldTable<VehicleStandardInput>& fields);

protected:
    void Update() override;
    void FixedUpdate() override;

private:
    /// Automatic reverse and drive selection of the auto-reverse mode.
    void SelectDirection(VehicleDataBus& bus, float& throttle, float& brake) const;
    void ResetBody();

    std::int32_t keyPosition = kKeyOn;
    bool parkingBrakeLatched = false;
    bool keyReleased = false;
    bool parkingBrakeRequest = false;
    bool resetRequest = false;
    float digitalSteerValue = 0.0f;
};

} // namespace sitework
