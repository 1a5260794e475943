/// The combustion engine of a full drivetrain and its built-in clutch: torque curve, friction, idle control,
/// stalling and starter, rev limiter, speed governor, power and fuel figures. An inertial source node with one
/// output, leading to the gearbox. The owner writes the inputs before each step and reads the figures after it.
#pragma once

#include "foundation/math/bias_gain_cache.h"
#include "vehicle/drivetrain/sim_node_shapes.h"

#include <memory>

namespace sitework {

struct ClutchSettings;
struct EngineCurveInfo;
struct EngineSettings;

class EngineSimNode : public SourceSimNode {
public:
    static constexpr float KwToHp = 1.341f;

    /// Accelerator 0..1.
    float throttle = 0.0f;
    /// 0 engaged .. 1 disengaged.
    float clutchPedal = 0.0f;
    /// Below 0 off, 0 on, 1 or more cranking.
    int ignition = 0;
    /// Multiplies the available torque and the fuel rate.
    float torqueScale = 1.0f;
    /// The load side's target rpm for the speed governor.
    float governorTargetRpm = -1.0f;
    /// Weight of the load-side target against `maxRpm` (1: load side only); 0 or less disables the governor.
    float governorBlend = 1.0f;
    /// Weight of the load's external torque in the locking predictions.
    float loadTorqueFactor = 1.0f;

    std::shared_ptr<EngineSettings> settings;
    std::shared_ptr<ClutchSettings> clutchSettings;

    EngineSimNode();
    ~EngineSimNode() override;

    float GetFullTorque(float rpm) const;
    float GetFrictionTorque(float rpm) const;
    float GetNetTorque(float rpm, float throttleLevel) const;
    float GetPowerAt(float rpm) const;
    float GetFuelRateAt(float rpm) const;
    void AnalyseCurve(EngineCurveInfo& info) const;

    float GetRpm() const;
    bool IsStalled() const { return stalled && ignition >= 0; }
    bool IsRunning() const { return !stalled && ignition >= 0; }
    /// N m after friction, before the clutch.
    float GetTorque() const { return torque; }
    float GetClutchTorque() const { return output ? output->driveTorque : 0.0f; }
    float GetPowerKw() const { return powerKw; }
    bool IsRevLimited() const { return revCut; }
    bool IsGoverned() const { return governed; }
    float GetFuelRate() const { return fuelRate; }
    /// Applied torque over available torque.
    float GetLoad() const { return load; }
    /// The share of the locking torque that the clutch transmits.
    float GetClutchLock() const { return clutchLock; }
    float GetEffectiveThrottle() const { return effectiveThrottle; }

    std::string_view Name() const override { return "engine"; }
    void BeginStep() override;
    void GetState(SimState& state) override;
    void SetState(const SimState& state) override;
    void PropagateTorque() override;
    void GetDerivative(SimState& derivative) override;
    void ApplyState(const SimState& state) override;
    /// False while the rev limiter cuts, the starter cranks, or the governor's hold runs out by `time`: each of them
    /// follows the clock.
    bool TakeStill(StillPicture& picture, float time) const override;

private:
    void TakeMomentum(float momentum);
    float ClutchTorque(float& lock);

    float angularMomentum = 0.0f;
    float netTorque = 0.0f;
    float resistanceTorque = 0.0f;
    float averageResistance = 0.0f;
    BiasGainCache curveCache;
    bool stalled = true;
    float torque = 0.0f;
    float load = 0.0f;
    float powerKw = 0.0f;
    float clutchLock = 0.0f;
    float fuelRate = 0.0f;
    bool governed = false;
    float governorTime = -1.0f;
    float effectiveThrottle = 0.0f;
    bool revCut = false;
    float revCutStart = 0.0f;
    float loadRpm = 0.0f;
    float slipRpm = 0.0f;
};

} // namespace sitework
