// The gearbox of a full drivetrain, an in-line node between the engine's clutch (input) and the differentials (output),
// with the whole gear logic: a manual box whose gear changes pass through a released clutch and an optional shift
// assist, or an automatic box with a selector and blended ratio changes.
#include "vehicle/drivetrain/transmission_node.h"

#include "engine_api/math/mathf.h"
#include "vehicle/drivetrain/sim_solver.h"
#include "vehicle/drivetrain/sim_state.h"
#include "vehicle/drivetrain/still_picture.h"
#include "vehicle/drivetrain/transmission_settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sitework {
namespace {

constexpr float kNoRatio = std::numeric_limits<float>::quiet_NaN();
/// Below this speed (m/s) the vehicle counts as standing for the park lock.
constexpr float kStandstillSpeed = 0.01f;

int ModeValue(TransmissionMode mode) {
    return static_cast<int>(mode);
}

} // namespace

TransmissionNode::TransmissionNode() : settings(std::make_shared<TransmissionSettings>()) {
    requestedMode = ModeValue(TransmissionMode::Park);
}

TransmissionNode::~TransmissionNode() = default;

int TransmissionNode::GetForwardGearCount() const {
    return static_cast<int>(settings->forwardRatios.size());
}

int TransmissionNode::GetReverseGearCount() const {
    return static_cast<int>(settings->reverseRatios.size());
}

int TransmissionNode::ClampGear(int value) const {
    return value > 0 ? std::min(value, GetForwardGearCount()) : std::max(value, -GetReverseGearCount());
}

float TransmissionNode::GetRatioForGear(int value) const {
    const int clamped = ClampGear(value);
    if (clamped > 0) {
        return settings->forwardRatios[static_cast<std::size_t>(clamped - 1)];
    }
    if (clamped < 0) {
        return settings->reverseRatios[static_cast<std::size_t>(-clamped - 1)];
    }
    return kNoRatio;
}

float TransmissionNode::GetInputRpm() const {
    return freeMomentum / freeInertia * RadPerSecToRpm;
}

float TransmissionNode::WheelSideRpm() const {
    return output != nullptr ? output->loadMomentum / output->loadInertia * RadPerSecToRpm : 0.0f;
}

int TransmissionNode::GetDisplayedGear() const {
    if (settings->automatic) {
        return gear;
    }
    return engaged ? engagedGear : 0;
}

bool TransmissionNode::IsShifting() const {
    return settings->automatic ? shifting : requestedGear != 0 && !engaged;
}

float TransmissionNode::GetCurrentRatio() const {
    if (!settings->automatic) {
        return engaged ? engagedRatio : kNoRatio;
    }
    if (shifting) {
        if (fromGear == 0) {
            return toRatio;
        }
        if (toGear != 0 && (fromRatio > 0.0f) == (toRatio > 0.0f)) {
            return blendRatio;
        }
        return kNoRatio;
    }
    return gear != 0 ? gearRatio : kNoRatio;
}

void TransmissionNode::Reset() {
    requestedMode = ModeValue(TransmissionMode::Park);
    engagedGear = 0;
    engaged = false;
    mode = TransmissionMode::Park;
    shifting = false;
    releaseTime = 0.0f;
    shiftStart = 0.0f;
}

bool TransmissionNode::ParkGateAllows(int request) const {
    const TransmissionSettings& s = *settings;
    if (request == ModeValue(TransmissionMode::Park)) {
        return mode == TransmissionMode::Park || !s.parkNeedsBrake ||
               (Mathf::Abs(speed) < kStandstillSpeed && brake > parkBrakeThreshold);
    }
    return mode != TransmissionMode::Park || !s.parkNeedsBrake || brake > parkBrakeThreshold;
}

bool TransmissionNode::Idles() const {
    if (!settings->automatic || shifting || shiftDelta != 0 || holdGearOnce || requestedMode != ModeValue(mode)) {
        return false;
    }
    // In park an update stamps the shift clock; in the box's own manual position it holds its gear; in neutral
    // with no gear in there is nothing to shift to.
    return (mode == TransmissionMode::Park && gear == 0) || mode == TransmissionMode::Manual ||
           (mode == TransmissionMode::Neutral && gear == 0);
}

void TransmissionNode::Update() {
    const float now = SimSolver::GetTime();
    // A hold acts as the driver's own shifting for one update.
    const bool driverShifts = manualOverride;
    if (holdGearOnce) {
        manualOverride = true;
    }
    if (settings->automatic) {
        UpdateAutomatic(now);
    } else {
        UpdateManual(now);
    }
    if (holdGearOnce) {
        manualOverride = driverShifts;
        holdGearOnce = false;
    }
}

void TransmissionNode::UpdateManual(float now) {
    const TransmissionSettings& s = *settings;
    if (!s.hasPark) {
        mode = TransmissionMode::Manual;
    } else if (requestedMode == ModeValue(TransmissionMode::Park)) {
        if (ParkGateAllows(requestedMode)) {
            mode = TransmissionMode::Park;
        }
    } else if (ParkGateAllows(requestedMode)) {
        mode = TransmissionMode::Manual;
    }
    requestedMode = ModeValue(mode);

    if (s.shiftAssist && !manualOverride) {
        RunShiftAssist(now);
    }
    requestedGear = ClampGear(requestedGear + shiftDelta);
    shiftDelta = 0;

    // Every change passes through a released clutch for at least the clutch time.
    if (requestedGear != engagedGear) {
        if (engaged) {
            engaged = false;
            releaseTime = now;
            if (requestedGear == 0) {
                engagedGear = 0;
            }
        } else if (requestedGear != 0 && now - releaseTime >= s.clutchTime) {
            engagedGear = requestedGear;
            engaged = true;
        } else if (requestedGear == 0) {
            engagedGear = 0;
        }
    } else if (requestedGear != 0) {
        engaged = true;
    }
    if (engaged) {
        engagedRatio = GetRatioForGear(engagedGear);
    }
}

int TransmissionNode::FirstGearWhere(int from, int step, int last, bool rising, float threshold) const {
    const float wheelRpm = WheelSideRpm();
    int candidate = from;
    while (candidate != last) {
        const float rpm = GetRatioForGear(candidate) * wheelRpm;
        if (rising ? threshold > rpm : threshold < rpm) {
            break;
        }
        candidate += step;
    }
    return candidate;
}

void TransmissionNode::RunShiftAssist(float now) {
    const TransmissionSettings& s = *settings;
    const float rpm = GetInputRpm();
    const int top = GetForwardGearCount();
    int chosen = requestedGear;
    if (chosen != 0 && engaged) {
        if (rpm > s.upshiftRpm) {
            if (throttle > inputThreshold && chosen > 0 && chosen < top &&
                now - lastShiftTime >= s.upshiftInterval + s.clutchTime && (chosen != 1 || speed > s.lowSpeedLimit)) {
                // Up to the first gear that brings the engine below the upshift speed, or the top.
                chosen = FirstGearWhere(chosen + 1, 1, top, true, s.upshiftRpm);
                lastShiftTime = now;
            }
        } else if (rpm < s.downshiftRpm) {
            if (chosen > 1 && now - lastShiftTime >= s.downshiftInterval + s.clutchTime) {
                chosen = speed < s.lowSpeedLimit ? 1 : FirstGearWhere(chosen - 1, -1, 1, false, s.downshiftRpm);
                lastShiftTime = now;
            }
            if (rpm < s.stallRpm) {
                const bool braking = brake > inputThreshold;
                if ((chosen == 1 && (braking || speed < -creepSpeed)) ||
                    (chosen < 0 && (braking || speed > creepSpeed))) {
                    chosen = 0;
                }
            }
        }
    } else if (chosen == 0 && throttle > inputThreshold && rpm > s.launchRpm && speed > -creepSpeed && top > 0) {
        chosen = FirstGearWhere(1, 1, top, true, s.upshiftRpm);
        lastShiftTime = now;
    }
    requestedGear = chosen;
}

bool TransmissionNode::GearOpposesMode() const {
    if (!settings->automatic) {
        return false;
    }
    // A shift that is running decides: one toward the direction asked blends over as any shift does.
    const int driving = shifting ? toGear : gear;
    const bool forward = mode == TransmissionMode::Drive || mode == TransmissionMode::Low;
    return (forward && driving < 0) || (mode == TransmissionMode::Reverse && driving > 0);
}

int TransmissionNode::ChooseAutomaticGear(int current) const {
    const TransmissionSettings& s = *settings;
    if (speed < s.lowSpeedLimit) {
        return s.lowSpeedGear;
    }
    const float rpm = GetInputRpm();
    if (rpm > s.autoUpshiftRpm && throttle > inputThreshold) {
        const int top = GetForwardGearCount() - (s.holdTopGear && !s.topGearAllowed ? 1 : 0);
        return current + 1 > top ? top : FirstGearWhere(current + 1, 1, top, true, s.autoUpshiftRpm);
    }
    if (rpm < s.autoDownshiftRpm) {
        return current - 1 < 1 ? 1 : FirstGearWhere(current - 1, -1, 1, false, s.autoDownshiftRpm);
    }
    return current;
}

void TransmissionNode::UpdateAutomatic(float now) {
    const TransmissionSettings& s = *settings;
    if (shifting && now - shiftStart >= s.shiftDuration) {
        shifting = false;
        gear = toGear;
        // A shift to neutral has no ratio to take over.
        if (toGear != 0) {
            gearRatio = GetRatioForGear(toGear);
        }
    }

    const int park = ModeValue(TransmissionMode::Park);
    if (requestedMode == park) {
        if (!shifting) {
            if (ParkGateAllows(park)) {
                mode = TransmissionMode::Park;
                gear = 0;
                shiftStart = now;
            } else {
                requestedMode = ModeValue(mode);
            }
        }
    } else if (ParkGateAllows(requestedMode)) {
        if (requestedMode < 0) {
            requestedMode = ModeValue(TransmissionMode::Manual);
        }
        const int request = std::min(requestedMode, ModeValue(TransmissionMode::Low));
        bool accepted = false;
        switch (static_cast<TransmissionMode>(request)) {
        case TransmissionMode::Reverse: accepted = speed < creepSpeed; break;
        case TransmissionMode::Drive: accepted = speed > -creepSpeed; break;
        case TransmissionMode::Low: accepted = -creepSpeed < speed && speed < s.lowSpeedLimit; break;
        case TransmissionMode::Manual:
        case TransmissionMode::Neutral: accepted = true; break;
        case TransmissionMode::Park: break;
        }
        if (accepted) {
            mode = static_cast<TransmissionMode>(request);
        }
    } else {
        requestedMode = park;
    }

    // The delay keeps the box from hunting between gears; a change of direction does not wait for it, as the gear
    // it holds would drive the vehicle the way it no longer goes. Nor does it wait for a shift that is still running
    // toward such a gear, as a downshift at a stand is when the pedal asks for reverse: that shift ends at once, and
    // the turn to the other direction starts from where it was going.
    if (shifting && GearOpposesMode()) {
        shifting = false;
        gear = toGear;
        if (toGear != 0) {
            gearRatio = GetRatioForGear(toGear);
        }
    }
    if (shifting || (!GearOpposesMode() && now - shiftStart < s.shiftDuration + s.shiftDelay)) {
        return;
    }
    const int forward = GetForwardGearCount();
    int target = gear;
    switch (mode) {
    case TransmissionMode::Manual: target = ClampGear(gear + shiftDelta); break;
    case TransmissionMode::Park:
    case TransmissionMode::Neutral: target = 0; break;
    case TransmissionMode::Reverse: target = std::min(ClampGear(std::min(gear, -1) + shiftDelta), -1); break;
    case TransmissionMode::Drive:
        target = Mathf::Clamp((manualOverride ? gear : ChooseAutomaticGear(gear)) + shiftDelta, 1, forward);
        break;
    case TransmissionMode::Low: target = 1; break;
    }
    shiftDelta = 0;
    if (target != gear) {
        fromGear = gear;
        toGear = target;
        if (fromGear != 0) {
            fromRatio = GetRatioForGear(fromGear);
        }
        if (toGear != 0) {
            toRatio = GetRatioForGear(toGear);
        }
        blendRatio = fromRatio;
        shiftStart = now;
        shifting = true;
    }
}

TransmissionNode::Coupling TransmissionNode::CurrentCoupling() {
    Coupling coupling;
    if (mode == TransmissionMode::Park) {
        coupling.parked = true;
        return coupling;
    }
    if (!settings->automatic) {
        coupling.ratio = engagedRatio;
        coupling.weight = engaged ? 1.0f : 0.0f;
        return coupling;
    }
    if (!shifting) {
        coupling.ratio = gearRatio;
        coupling.weight = gear != 0 ? 1.0f : 0.0f;
        return coupling;
    }
    const float duration = settings->shiftDuration;
    const float x = duration == 0.0f ? 1.0f : Mathf::Clamp01((SimSolver::GetTime() - shiftStart) / duration);
    if (fromGear == 0 && toGear == 0) {
        return coupling;
    }
    if (fromGear == 0) {
        coupling.ratio = toRatio;
        coupling.weight = x;
    } else if (toGear == 0) {
        coupling.ratio = fromRatio;
        coupling.weight = 1.0f - x;
    } else if ((fromRatio > 0.0f) == (toRatio > 0.0f)) {
        blendRatio = Mathf::Lerp(fromRatio, toRatio, x);
        coupling.ratio = blendRatio;
        coupling.weight = 1.0f;
    } else {
        // Between opposite directions the ratio fades out through zero torque and the new one fades in.
        const float d = fromRatio / (fromRatio - toRatio);
        if (x < d) {
            coupling.ratio = fromRatio;
            coupling.weight = 1.0f - x / d;
        } else {
            coupling.ratio = toRatio;
            coupling.weight = d < 1.0f ? (x - d) / (1.0f - d) : 1.0f;
        }
    }
    return coupling;
}

void TransmissionNode::GetState(SimState& state) {
    state.momentum = freeMomentum;
    state.loadImpulse = 0.0f;
}

void TransmissionNode::SetState(const SimState& state) {
    freeMomentum = state.momentum;
}

void TransmissionNode::ApplyState(const SimState& state) {
    freeMomentum = state.momentum;
}

void TransmissionNode::PropagateLoad() {
    const Coupling coupling = CurrentCoupling();
    if (coupling.parked || coupling.weight == 0.0f) {
        input->loadMomentum = freeMomentum;
        input->loadInertia = freeInertia;
        input->loadTorque = 0.0f;
        return;
    }
    const float inverse = 1.0f / coupling.ratio;
    const float momentum = output->loadMomentum * inverse;
    const float inertia = output->loadInertia * inverse * inverse;
    const float torque = output->loadTorque * inverse;
    if (coupling.weight == 1.0f) {
        input->loadMomentum = momentum;
        input->loadInertia = inertia;
        input->loadTorque = torque;
        return;
    }
    input->loadMomentum = Mathf::LerpUnclamped(freeMomentum, momentum, coupling.weight);
    input->loadInertia = Mathf::LerpUnclamped(freeInertia, inertia, coupling.weight);
    input->loadTorque = Mathf::LerpUnclamped(0.0f, torque, coupling.weight);
}

void TransmissionNode::PropagateTorque() {
    const float dt = SimSolver::GetDeltaTime();
    const Coupling coupling = CurrentCoupling();
    if (coupling.parked) {
        output->driveTorque = -output->loadMomentum / dt - parkHold * output->loadTorque;
        freeTorque = input->driveTorque;
        return;
    }
    if (coupling.weight == 0.0f) {
        output->driveTorque = 0.0f;
        freeTorque = input->driveTorque;
        return;
    }
    output->driveTorque = coupling.weight * coupling.ratio * input->driveTorque;
    // The free shaft follows the input side within one step, so neutral starts from the right speed.
    freeTorque = (freeInertia * input->loadMomentum / input->loadInertia - freeMomentum) / dt;
}

void TransmissionNode::GetDerivative(SimState& derivative) {
    derivative.momentum = freeTorque;
    derivative.loadImpulse = 0.0f;
}

bool TransmissionNode::TakeStill(StillPicture& picture, float /*time*/) const {
    const TransmissionSettings& s = *settings;
    if (s.automatic && shifting) {
        return false;
    }
    // The stamps of its shift clock are read by `Update` alone, which runs before the step: in park it stamps the
    // clock at every one.
    picture.AddAll(std::span<const float>(s.forwardRatios));
    picture.AddAll(std::span<const float>(s.reverseRatios));
    // Each kind of value in one piece, as the picture holds them: the same bytes as one by one.
    const bool switches[] = {s.automatic,      s.parkNeedsBrake, s.hasPark,    s.shiftAssist, s.holdTopGear,
                             s.topGearAllowed, manualOverride,   holdGearOnce, engaged,       shifting};
    picture.Add(switches);
    const float figures[] = {s.lowSpeedLimit,
                             s.clutchTime,
                             s.stallRpm,
                             s.launchRpm,
                             s.downshiftRpm,
                             s.upshiftRpm,
                             s.upshiftInterval,
                             s.downshiftInterval,
                             s.shiftDuration,
                             s.shiftDelay,
                             s.autoDownshiftRpm,
                             s.autoUpshiftRpm,
                             speed,
                             brake,
                             throttle,
                             inputThreshold,
                             parkBrakeThreshold,
                             creepSpeed,
                             parkHold,
                             freeMomentum,
                             freeInertia,
                             freeTorque,
                             engagedRatio,
                             gearRatio,
                             fromRatio,
                             toRatio,
                             blendRatio};
    picture.Add(figures);
    const int counts[] = {s.lowSpeedGear, requestedGear, requestedMode,         shiftDelta, engagedGear, gear,
                          fromGear,       toGear,        static_cast<int>(mode)};
    picture.Add(counts);
    return true;
}

} // namespace sitework
