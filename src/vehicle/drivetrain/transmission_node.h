/// The gearbox of a full drivetrain, an in-line node between the engine's clutch (input) and the differentials
/// (output), with the whole gear logic: a manual box whose gear changes pass through a released clutch and an
/// optional shift assist, or an automatic box with a selector and blended ratio changes. Its input shaft runs free
/// in neutral and in park, where the output is locked. The controller writes the inputs, calls `Update` each step
/// before the solver, and reads the gear and ratio back.
#pragma once

#include "vehicle/drivetrain/sim_node_shapes.h"

#include <memory>

namespace sitework {

struct TransmissionSettings;

/// The selector positions.
enum class TransmissionMode { Manual = 0, Park = 1, Reverse = 2, Neutral = 3, Drive = 4, Low = 5 };

class TransmissionNode : public InlineSimNode {
public:
    std::shared_ptr<TransmissionSettings> settings;

    // Inputs, written by the controller before `Update`.
    /// Manual: the gear the driver asks for (negative reverse, 0 neutral).
    int requestedGear = 0;
    /// The selector position asked for; also the last accepted park state.
    int requestedMode = static_cast<int>(TransmissionMode::Manual);
    /// Gear steps asked for since the last update (+1 up, -1 down); cleared by it.
    int shiftDelta = 0;
    /// The driver shifts himself in automatic drive and against the manual assist.
    bool manualOverride = false;
    /// The next update makes no gear change of its own (the shift assist, the automatic's choice); cleared by it.
    bool holdGearOnce = false;
    /// Forward speed, signed.
    float speed = 999.0f;
    /// The larger of brake and handbrake, 0..1.
    float brake = 1.0f;
    float throttle = 1.0f;
    float inputThreshold = 0.1f;
    float parkBrakeThreshold = 0.6f;
    /// Below this speed the direction may change.
    float creepSpeed = 0.5f;
    /// Share of the wheel side's load torque that the park lock removes.
    float parkHold = 0.95f;

    TransmissionNode();
    ~TransmissionNode() override;

    /// One step of the gear logic.
    void Update();
    /// Back to park, clutch released, no shift running.
    void Reset();
    /// An automatic box settled where another update with the same inputs changes nothing but, in park, the stamp
    /// of its shift clock.
    bool Idles() const;

    /// Automatic: the gear; manual: the engaged gear, else 0.
    int GetDisplayedGear() const;
    bool IsShifting() const;
    TransmissionMode GetMode() const { return mode; }
    /// The ratio in use; NaN when no gear is engaged, which consumers must read as no ratio.
    float GetCurrentRatio() const;
    /// The clamped gear's ratio; NaN for gear 0.
    float GetRatioForGear(int gear) const;
    int GetForwardGearCount() const;
    int GetReverseGearCount() const;
    /// rpm of the input shaft.
    float GetInputRpm() const;
    /// Automatic: the gear held, or the one a running shift leads to, turns the wheels against the selected
    /// direction, as between a change of selector and the start of the shift that turns the box round.
    bool GearOpposesMode() const;

    std::string_view Name() const override { return "transmission"; }
    void GetState(SimState& state) override;
    void SetState(const SimState& state) override;
    void PropagateLoad() override;
    void PropagateTorque() override;
    void GetDerivative(SimState& derivative) override;
    void ApplyState(const SimState& state) override;
    /// False while an automatic box shifts: the blend of its ratios follows the clock.
    bool TakeStill(StillPicture& picture, float time) const override;

private:
    /// How the two sides are joined during this evaluation: up to two geared couplings weighted against the free
    /// input shaft.
    struct Coupling {
        float ratio = 1.0f;
        /// Weight of the geared values; 1 - this is the free shaft's.
        float weight = 0.0f;
        bool parked = false;
    };

    int ClampGear(int gear) const;
    bool ParkGateAllows(int request) const;
    void UpdateManual(float now);
    void UpdateAutomatic(float now);
    void RunShiftAssist(float now);
    int ChooseAutomaticGear(int current) const;
    /// The first gear from `from` stepping by `step` whose engine rpm at the present wheel speed passes `test`.
    int FirstGearWhere(int from, int step, int last, bool rising, float threshold) const;
    float WheelSideRpm() const;
    Coupling CurrentCoupling();

    float freeMomentum = 0.0f;
    float freeInertia = 0.001f;
    float freeTorque = 0.0f;
    int engagedGear = 0;
    bool engaged = false;
    float engagedRatio = 1.0f;
    float releaseTime = 0.0f;
    TransmissionMode mode = TransmissionMode::Park;
    int gear = 0;
    float gearRatio = 1.0f;
    bool shifting = false;
    float shiftStart = 0.0f;
    int fromGear = 0;
    int toGear = 0;
    float fromRatio = 1.0f;
    float toRatio = 1.0f;
    float blendRatio = 1.0f;
    float lastShiftTime = 0.0f;
};

} // namespace sitework
