/// The vehicle controller of machines with a full drivetrain: trucks, loaders and the like. At set-up it reads the
/// axle list, registers the wheels with the steering and the brakes, and builds the graph engine -> gearbox ->
/// retarder -> differential tree -> wheels. Every physics step it reads the driver's commands from the data bus,
/// applies the cruise control, the limiter, the traction control and the machine's stop and over-limit requests,
/// feeds engine, gearbox, retarder, brakes and steering, works the anti-roll bars, and writes the drivetrain's state
/// back into the bus.
///
/// The settings are plain records owned here and shared by reference with the nodes built from them, so a change
/// acts at the next step. A prefab sets them as nested maps (`engine: {peakTorque: 1200}`).
#pragma once

#include "foundation/math/bias_gain_cache.h"
#include "machines/core/machine_kind.h"
#include "vehicle/controllers/axle_setup.h"
#include "vehicle/controllers/speed_control_settings.h"
#include "vehicle/controllers/steering_aid_settings.h"
#include "vehicle/controllers/steering_geometry.h"
#include "vehicle/controllers/steering_settings.h"
#include "vehicle/controllers/traction_control_settings.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/drivetrain/brake_settings.h"
#include "vehicle/drivetrain/brake_system.h"
#include "vehicle/drivetrain/clutch_settings.h"
#include "vehicle/drivetrain/coupling_settings.h"
#include "vehicle/drivetrain/diff_settings.h"
#include "vehicle/drivetrain/drivetrain_builder.h"
#include "vehicle/drivetrain/drivetrain_layout.h"
#include "vehicle/drivetrain/engine_settings.h"
#include "vehicle/drivetrain/retarder_settings.h"
#include "vehicle/drivetrain/transmission_settings.h"

#include <memory>
#include <optional>
#include <vector>

namespace sitework {

class EngineSimNode;
class ArticulatedSecondPart;
class RetarderNode;
class TireFriction;
class TransmissionNode;

class DrivetrainVehicle : public VehicleController {
public:
    /// Below this the stop request lets go, km/h.
    static constexpr float kStoppedSpeed = 0.2f;
    /// Added to `idleBrake` while neither pedal is pressed.
    static constexpr float kRestingBrake = 0.2f;
    /// Seconds a vehicle stands (under `holdSpeed`) with neither pedal before its creep is measured.
    static constexpr float kStandingHoldDelay = 1.0f;
    /// Metres that a vehicle left standing may creep on from there before its wheels' brakes hold it in full.
    static constexpr float kCreepDistance = 0.005f;
    /// Throttle at or above which the top-gear timer runs.
    static constexpr float kTopGearThrottle = 0.7f;

    /// Two by default: a steered front axle on the front brakes and a fixed rear axle on the rear brakes.
    std::vector<AxleSetup> axles;

    DrivetrainLayout layout;
    DiffSettings axleDiffSettings;
    DiffSettings centerDiffSettings;
    DiffSettings groupDiffSettings;
    CouplingSettings couplingSettings;
    SteeringSettings steeringSettings;
    BrakeSettings brakeSettings;
    /// One tyre curve shared by every wheel.
    std::shared_ptr<TireFriction> wheelFriction;
    EngineSettings engineSettings;
    ClutchSettings clutchSettings;
    TransmissionSettings transmissionSettings;
    RetarderSettings retarderSettings;
    TractionControlSettings tractionSettings;
    SteeringAidSettings steeringAidSettings;
    SpeedControlSettings speedControlSettings;

    /// `extraLoad` of every wheel while the anti-roll bars are off.
    float wheelExtraLoad = 0.0f;
    float wheelExtraLoadFraction = 2.0f;
    float engineLoadTorqueFactor = 1.0f;
    bool antiRoll = true;
    float antiRollStiffness = 150.0f;
    /// Shape of the signed bias curve on the compression difference.
    float antiRollShape = 0.5f;
    /// With neither throttle nor brake pressed, the brake is this + 0.2.
    float idleBrake = 0.0f;
    /// km/h under which, with neither pedal, the vehicle counts as standing for its hold (`kStandingHoldDelay`): a
    /// machine whose resting brake lets it creep down a steep grade a little faster than `kStoppedSpeed` sets more.
    float holdSpeed = kStoppedSpeed;
    /// km/h above which the throttle is cut; 0 or less: off.
    float throttleCutSpeed = 0.0f;
    /// The top gear is only released after `topGearDelay` s of at least 70 % throttle in the gear below it.
    bool allowTopGearUnlock = false;
    float topGearDelay = 6.0f;

    DrivetrainVehicle();
    ~DrivetrainVehicle() override;

    /// The axle ratio of the wheel's axle times the gear's ratio (gear 0: the current one); NaN while no gear is
    /// engaged or the axle is not driven; 0 outside the wheels.
    float GetWheelRatio(int wheel, int gear) const;
    Vector2 GetWheelAdhesionSlip(int wheel) const;
    Vector2 GetWheelPeakSlip(int wheel) const;

    // Steering aids and wheel access.
    /// The counter-steer help and the grip limit on a steering value, in the order the settings ask.
    void ApplySteeringAids(float& steer);
    /// rad/s at which the wheel rolls at its ground speed plus `offset` m/s; 0 off the ground or outside.
    float GetRollingAngularVelocity(int wheel, float offset) const;
    void SetWheelRadius(int wheel, float radius);
    float GetWheelRadius(int wheel) const;
    /// -1 outside the axles; 2 x axle + 1 for side 1 (right), else 2 x axle.
    int GetWheelIndex(int axle, int side) const;
    void SetWheelTireFriction(int wheel, std::shared_ptr<TireFriction> friction);
    void SetWheelSteerAngle(int wheel, float angle);
    void SetEngineTorqueScale(float scale);
    /// The gearbox keeps its gear through its next update.
    void HoldGearOnce();
    /// Odd-symmetric bias: the sign of x on the bias of |x|, mirrored above a = 0.5.
    float SignedBias(float x, float a);

    /// The anti-roll bars, or the plain extra loads, over wheel states paired by axle (2i left, 2i + 1 right): this
    /// vehicle's own, or those of a body it pulls.
    void ApplyWheelLoads(std::span<WheelState> wheels) override;

    void ResetVehicle() override;
    void OnActivationChanged(int previousState, int newState) override;

    float GetSteerInput() const { return steerInput; }
    int GetFirstSteeredAxle() const { return firstSteeredAxle; }
    bool IsTopGearReleased() const { return transmissionSettings.topGearAllowed; }
    EngineSimNode* GetEngine() const { return engine.get(); }
    /// Idle rpm, top rpm and peak torque of the engine node; zeros before the drivetrain is built.
    EngineSoundFigures GetEngineSoundFigures() const override;
    TransmissionNode* GetTransmission() const { return transmission.get(); }
    RetarderNode* GetRetarder() const { return retarder.get(); }
    DrivetrainBuilder& GetBuilder() { return builder; }
    BrakeSystem& GetBrakes() { return brakes; }
    /// Left standing, it crept on and its wheels' brakes now hold it in full until a pedal is pressed.
    bool IsHoldingStill() const override { return holdingStill; }
    SteeringGeometry& GetSteering() { return steering; }
    /// The joint between the two bodies of an articulated machine, which its steering turns.
    Ref<ArticulatedSecondPart> GetArticulation() const { return articulation; }

    static void DescribeFields(FieldTable<DrivetrainVehicle>& fields);

protected:
    void ConfigureVehicle() override;
    void UpdateSteering(float input) override;
    void OnSuspensionUpdated() override;
    void OnBeforeDrivetrain() override;
    void OnAfterForces() override;
    void OnRestStep() override;
    bool CanWaitAtRest() const override;
    /// Adds the steering it writes back; false while the anti-lock's hold runs out by the step's end.
    bool TakeStill(StillPicture& picture, float time) const override;

private:
    bool IsWheel(int wheel) const { return wheel >= 0 && wheel < GetWheelCount(); }
    MachineKind GetMachineKind() const;
    float AbsSpeedKmh() const;
    /// The full hold of a vehicle left standing that creeps; `resting`: neither pedal is pressed.
    void UpdateStandingHold(bool resting, float step);
    /// What the driver asks of the drivetrain in one step, read off the data bus and then shaped by the machine's
    /// own holds before the box, the engine and the brakes take it.
    struct DriveCommands {
        float throttle = 0.0f;
        float brake = 0.0f;
        float handbrake = 0.0f;
        float clutch = 0.0f;
        int gear = 0;
        int mode = 0;
        int shiftSteps = 0;
        int retarderLevel = 0;
        int key = 0;
    };
    /// Lets go of a stop that has been reached and of a speed limit no longer passed.
    void DropMetRequests();
    DriveCommands ReadDriveCommands() const;
    /// The speed control, the resting brake, the standing hold and a stop or a speed limit asked for.
    void ShapePedals(DriveCommands& commands, float step);
    /// Hands the box the driver's gear and pedals; cuts the throttle while a manual box shifts or while the gear
    /// turns against the direction asked.
    void DriveTransmission(DriveCommands& commands);
    /// Allows the top gear once the throttle has held the gear below it long enough.
    void HoldTopGear(float throttle, float step);
    /// The traction control and the speed cut, then the engine's and the retarder's commands.
    void DriveEngine(DriveCommands& commands);
    bool IsOverSpeedLimits() const;
    float ApplySpeedControl(float throttle) const;
    void ApplyTractionControl();
    void ApplySteeringHelp(float& steer) const;
    void ApplySteeringLimit(float& steer) const;

    SteeringGeometry steering;
    BrakeSystem brakes;
    std::unique_ptr<EngineSimNode> engine;
    std::unique_ptr<TransmissionNode> transmission;
    std::unique_ptr<RetarderNode> retarder;
    DrivetrainBuilder builder;
    Ref<ArticulatedSecondPart> articulation;
    float steerInput = 0.0f;
    float topGearTimer = 0.0f;
    /// Seconds stood still with neither pedal, toward the full hold.
    float standingTime = 0.0f;
    /// Metres crept along the body, forward positive, since the vehicle had stood a moment; none before.
    std::optional<float> standingCreep;
    /// The wheels' brakes hold in full: it crept too far while it stood.
    bool holdingStill = false;
    int firstSteeredAxle = -1;
    BiasGainCache biasCache;
};

} // namespace sitework
