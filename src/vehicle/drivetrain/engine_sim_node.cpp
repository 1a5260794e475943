// The combustion engine of a full drivetrain and its built-in clutch: torque curve, friction, idle control, stalling
// and starter, rev limiter, speed governor, power and fuel figures.
#include "vehicle/drivetrain/engine_sim_node.h"

#include "engine_api/math/mathf.h"
#include "foundation/math/math_ex.h"
#include "vehicle/drivetrain/clutch_settings.h"
#include "vehicle/drivetrain/engine_curve_info.h"
#include "vehicle/drivetrain/engine_settings.h"
#include "vehicle/drivetrain/sim_solver.h"
#include "vehicle/drivetrain/sim_state.h"
#include "vehicle/drivetrain/still_picture.h"

#include <cmath>

namespace sitework {
namespace {

/// The governor counts as acting for this long after it last cut the throttle, seconds.
constexpr float kGovernedHoldTime = 0.25f;
/// The starter's torque is friction x (strength x this + base + noise 0..1).
constexpr float kStarterStrengthWeight = 0.7f;
// With the default strength of 0.6 the factor is 0.6 x 0.7 + 0.5 = 0.92 plus the noise, so
// cranking torque swings around the friction it has to beat.
constexpr float kStarterBase = 0.5f;
/// Noise cycles per second of the cranking starter.
constexpr float kStarterNoiseRate = 4.0f;
constexpr float kCurveSampleRpm = 5.0f;
// AnalyseCurve gives up here, and the reported curve end then stays at maxRpm.
constexpr float kCurveEndSearchRpm = 25000.0f;
constexpr float kCurveEndTorque = 0.001f;
/// A rise of the sampled torque smaller than this (N m) is rounding, not a rising curve.
constexpr float kCurveRiseTolerance = 0.001f;
constexpr float kSecondsPerMinute = 60.0f;
constexpr float kWattsToKw = 0.001f;
constexpr float kSecondsPerHour = 3600.0f;

// Each rpm is followed by its torque, first for the segment's start and then for its end; the two
// shape factors and the rpm to sample come last.
float Hermite(float a, float va, float b, float vb, float s0, float s1, float x) {
    return MathEx::HermiteWithHandles(a, va, b, vb, s0, s1, x);
}

} // namespace

// Both records exist from the start because the methods dereference them without a check. Anyone
// who replaces a pointer must keep it non-null.
EngineSimNode::EngineSimNode()
    : settings(std::make_shared<EngineSettings>()), clutchSettings(std::make_shared<ClutchSettings>()) {}

EngineSimNode::~EngineSimNode() = default;

// Depends on speed alone, not on direction. With the defaults, 1000 rpm is 104.7 rad/s and gives
// 20 + 10.5 + 1.1 = 31.6 N m.
float EngineSimNode::GetFrictionTorque(float rpm) const {
    const EngineSettings& s = *settings;
    const float w = Mathf::Abs(rpm) * RpmToRadPerSec;
    return s.frictionConstant + w * (s.frictionLinear + w * (s.frictionQuadratic * s.frictionQuadratic));
}

// Gross torque at full throttle, with friction added at the joints of the curve so that the net
// value there equals the tuned one. With the defaults, idle gives 31.6 + 135 = 166.6 N m, and at
// maxRpm the curve meets the friction exactly.
float EngineSimNode::GetFullTorque(float rpm) const {
    const EngineSettings& s = *settings;
    const float r = Mathf::Abs(rpm);
    const float idleValue = GetFrictionTorque(s.idleRpm) + s.idleTorque;
    const float peakValue = GetFrictionTorque(s.peakTorqueRpm) + s.peakTorque;
    float result = 0.0f;
    if (r < s.idleRpm) {
        const float start = s.idleRpm * 0.5f * s.lowCurveShape;
        result = r < start ? 0.0f : Hermite(start, 0.0f, s.idleRpm, idleValue, 0.0f, s.lowCurveShape, r);
    } else if (r < s.peakTorqueRpm) {
        result = Hermite(s.idleRpm, idleValue, s.peakTorqueRpm, peakValue, s.curveStartShape, -s.curveEndShape, r);
    } else {
        // Also evaluated beyond maxRpm, where AnalyseCurve looks for the speed at which the torque
        // has run out.
        result = Hermite(s.peakTorqueRpm, peakValue, s.maxRpm, GetFrictionTorque(s.maxRpm), 0.0f, 1.0f, r);
    }
    return std::fmax(0.0f, result);
}

// A static figure for the curve: unlike PropagateTorque it knows no idle control, starter or
// ignition. Below idle, an engine that cannot stall keeps its idle torque, while one that can
// loses all torque and gains stall friction once friction exceeds the curve.
float EngineSimNode::GetNetTorque(float rpm, float throttleLevel) const {
    const EngineSettings& s = *settings;
    float full = GetFullTorque(rpm);
    float friction = GetFrictionTorque(rpm);
    if (rpm < s.idleRpm) {
        if (!s.canStall) {
            full = GetFullTorque(s.idleRpm);
        } else if (full < friction) {
            friction += s.stallFriction;
            full = 0.0f;
        }
    }
    return full * throttleLevel - friction;
}

// Net power at full throttle. The default peak of 188 N m at 4200 rpm (439.8 rad/s) gives 82.7 kW.
float EngineSimNode::GetPowerAt(float rpm) const {
    return (GetFullTorque(rpm) - GetFrictionTorque(rpm)) * rpm * RpmToRadPerSec * kWattsToKw;
}

float EngineSimNode::GetFuelRateAt(float rpm) const {
    return rpm / kSecondsPerMinute * settings->fuelPerRevolution;
}

float EngineSimNode::GetRpm() const {
    return angularMomentum / settings->inertia * RadPerSecToRpm;
}

// Samples the full-throttle curve from standstill to maxRpm. Either warning flag ends the scan, so
// the peak figures then cover only the speeds before that point.
void EngineSimNode::AnalyseCurve(EngineCurveInfo& info) const {
    const EngineSettings& s = *settings;
    info = {};
    info.idleRpm = s.idleRpm;
    info.idleNetTorque = GetNetTorque(s.idleRpm, 1.0f);
    info.idleFriction = GetFrictionTorque(s.idleRpm);
    for (float rpm = 0.0f; rpm < s.maxRpm; rpm += kCurveSampleRpm) {
        const float next = rpm + kCurveSampleRpm;
        const float net = GetNetTorque(rpm, 1.0f);
        if (rpm > s.idleRpm && net < 0.0f) {
            info.negativeAboveIdle = true;
            break;
        }
        if (rpm > s.peakTorqueRpm && GetFullTorque(next) > GetFullTorque(rpm) + kCurveRiseTolerance) {
            info.risesAbovePeak = true;
            break;
        }
        // The field's initial -1 marks it as not found yet, so only the first hit is stored. An
        // engine that cannot stall normally reports 0, since it has its idle torque from
        // standstill.
        if (info.firstPositiveRpm < 0.0f && GetNetTorque(next, 1.0f) > 0.0f) {
            info.firstPositiveRpm = rpm;
            info.firstPositiveFriction = GetFrictionTorque(rpm) + s.stallFriction;
        }
        if (net > info.peakTorque) {
            info.peakTorque = net;
            info.peakTorqueRpm = rpm;
            info.peakTorqueFriction = GetFrictionTorque(rpm);
        }
        const float power = GetPowerAt(rpm);
        if (power > info.peakPowerKw) {
            info.peakPowerKw = power;
            info.peakPowerHp = power * KwToHp;
            info.peakPowerRpm = rpm;
        }
    }
    // Without a positive sample the peak rpm is still 0 and so is the power, hence the guard.
    // Otherwise fuel per second over kW, times 3600, is fuel per kWh: 11.2 / 82.7 x 3600 is about
    // 488.
    const float peakPower = GetPowerAt(info.peakTorqueRpm);
    info.peakTorqueSpecificFuel =
        peakPower > 0.0f ? GetFuelRateAt(info.peakTorqueRpm) / peakPower * kSecondsPerHour : 0.0f;
    info.curveEndRpm = s.maxRpm;
    if (!info.negativeAboveIdle && !info.risesAbovePeak) {
        for (float rpm = s.maxRpm; rpm < kCurveEndSearchRpm; rpm += kCurveSampleRpm) {
            if (GetFullTorque(rpm) < kCurveEndTorque) {
                info.curveEndRpm = rpm;
                break;
            }
        }
    }
    info.curveEndFriction = GetFrictionTorque(info.curveEndRpm);
}

// Settles the throttle for the step: first the driver's input, then the rev limiter, then the
// governor, which can only lower it further. PropagateTorque reads the result.
void EngineSimNode::BeginStep() {
    const EngineSettings& s = *settings;
    const float now = SimSolver::GetTime();
    const float rpm = GetRpm();
    effectiveThrottle = Mathf::Clamp01(throttle);
    // Testing revCut keeps the start time from being renewed while the engine is still too fast.
    // The cut acts in the same step in which it trips.
    if (s.revLimiter && rpm > s.revLimitRpm && !revCut) {
        revCut = true;
        revCutStart = now;
    }
    if (revCut) {
        if (now - revCutStart >= s.revLimitCutTime) {
            revCut = false;
        } else {
            effectiveThrottle = 0.0f;
        }
    }
    if (governorBlend > 0.0f && output != nullptr) {
        loadRpm = output->loadMomentum / output->loadInertia * RadPerSecToRpm;
        slipRpm = rpm - loadRpm;
        // The slip is added because the governor's target is a speed of the load, not of the
        // engine. With maxRpm 6500, slip 100, target 2000 and blend 0.5, the engine target is 4300
        // rpm.
        const float target = Mathf::Lerp(s.maxRpm, slipRpm + governorTargetRpm, governorBlend);
        if (target > s.idleRpm) {
            // Torque that brings the engine to the target within one step. The average resistance
            // is normally negative, so subtracting it adds what friction and load will take.
            const float needed =
                (target * RpmToRadPerSec * s.inertia - angularMomentum) / SimSolver::GetDeltaTime() - averageResistance;
            const float limit = Mathf::Clamp01(needed / GetFullTorque(rpm));
            if (effectiveThrottle > limit) {
                effectiveThrottle = limit;
                governorTime = now;
            }
        }
    }
    // torque and load still hold the values of the last PropagateTorque, so these figures describe
    // the previous step.
    powerKw = rpm * torque * RpmToRadPerSec * kWattsToKw;
    fuelRate = rpm / kSecondsPerMinute * s.fuelPerRevolution * load * torqueScale;
    governed = now - governorTime < kGovernedHoldTime;
}

// The impulse starts from zero so that ApplyState can divide the step's sum by the step length.
void EngineSimNode::GetState(SimState& state) {
    state.momentum = angularMomentum;
    state.loadImpulse = 0.0f;
}

void EngineSimNode::TakeMomentum(float momentum) {
    const EngineSettings& s = *settings;
    // Tests the driver's throttle, not effectiveThrottle, so a rev cut or the governor does not
    // switch the smoothing off.
    if (s.smoothMomentum && Mathf::Clamp01(throttle) > 0.0f) {
        angularMomentum = Mathf::Lerp(angularMomentum, momentum, SimSolver::GetDeltaTime() * s.smoothRate);
    } else {
        angularMomentum = momentum;
    }
}

void EngineSimNode::SetState(const SimState& state) {
    TakeMomentum(state.momentum);
}

void EngineSimNode::ApplyState(const SimState& state) {
    TakeMomentum(state.momentum);
    // Only the final state updates this average; SetState leaves it alone. The friction term and
    // the governor use it later.
    averageResistance = state.loadImpulse / SimSolver::GetDeltaTime();
}

// Returns the torque passed to the load and sets `lock` to the torque that would lock the clutch.
// Needs a non-null output and an up-to-date `torque`.
float EngineSimNode::ClutchTorque(float& lock) {
    const ClutchSettings& c = *clutchSettings;
    const float pedal = Mathf::Clamp01(1.0f - clutchPedal);
    const float ie = settings->inertia;
    const float il = output->loadInertia;
    const float ll = output->loadMomentum;
    const float tl = output->loadTorque;
    // The torque that makes engine and load turn at one speed after `s` seconds.
    const auto locking = [&](float x, float s) {
        // Solves for equal speeds after s seconds. With both inertias 0.5, engine momentum 50, a
        // resting load, no other torque and s = 0.02, it gives 25 / 0.02 = 1250 N m.
        return (il * (x * s + angularMomentum) - ie * (ll + tl * loadTorqueFactor * s)) / ((ie + il) * s);
    };
    switch (c.clutchType) {
    case ClutchType::Centrifugal: {
        const float rpm = GetRpm();
        const float lr = ll / il * RadPerSecToRpm;
        // Takes the largest of the speed difference and the two speeds, so the clutch stays
        // engaged when both sides turn fast together with no slip.
        const float slip = std::fmax(std::fmax(Mathf::Abs(rpm - lr), rpm), Mathf::Abs(lr));
        const float engagement = std::fmin(MathEx::Gain(curveCache, slip / c.engageRpm, c.engageShape), pedal);
        lock = locking(torque, SimSolver::GetCouplingStep(engagement));
        return engagement * lock;
    }
    case ClutchType::TorqueLimited:
        lock = locking(torque, SimSolver::GetDeltaTime());
        // The pedal scales the limit, not the torque: half pressed with a 400 N m limit, a locking
        // torque of 1250 is cut to 200, while one of 150 passes whole.
        return Mathf::Clamp(lock, -pedal * c.maxTorque, pedal * c.maxTorque);
    case ClutchType::Proportional: lock = locking(torque, SimSolver::GetCouplingStep(pedal)); return pedal * lock;
    }
    lock = 0.0f;
    return 0.0f;
}

// Works out engine torque first, then what the clutch takes from it, and hands that to the output
// as its drive torque.
void EngineSimNode::PropagateTorque() {
    const EngineSettings& s = *settings;
    const float dt = SimSolver::GetDeltaTime();
    const float rpm = GetRpm();
    float available = GetFullTorque(rpm);
    float friction = GetFrictionTorque(rpm);
    stalled = false;
    if (rpm < s.idleRpm) {
        if (!s.canStall) {
            available = std::fmax(available, GetFullTorque(s.idleRpm));
        } else if (available >= friction) {
            available = std::fmax(available, GetFullTorque(s.idleRpm) - GetFrictionTorque(s.idleRpm));
        } else {
            stalled = true;
            friction += s.stallFriction;
            // Stall friction is already included, so the starter has to overcome it too. Without
            // the start position a stalled engine gets nothing.
            available = ignition >= 1 ? friction * (s.starterStrength * kStarterStrengthWeight + kStarterBase +
                                                    Mathf::PerlinNoise(kStarterNoiseRate * SimSolver::GetTime(), 0.0f))
                                      : 0.0f;
        }
    }
    // Comes after the idle floors above, which would otherwise give a switched-off engine torque
    // again.
    if (ignition < 0) {
        available = 0.0f;
    }
    float idleTorque = 0.0f;
    switch (s.idleMode) {
    case IdleMode::FrictionAtIdle: idleTorque = GetFrictionTorque(s.idleRpm); break;
    case IdleMode::ActiveControl:
        // Torque to reach idle momentum in one step, plus idle friction, and never a braking
        // torque. With the defaults, momentum 50 and a 0.02 s step, it is 2.36 / 0.02 + 31.6 =
        // 149.6 N m.
        idleTorque = std::fmax(0.0f, (s.idleRpm * RpmToRadPerSec * s.inertia - angularMomentum) / dt +
                                         GetFrictionTorque(s.idleRpm));
        break;
    case IdleMode::None: break;
    }
    float applied = 0.0f;
    float reference = 0.0f;
    if (stalled) {
        applied = available;
        reference = available;
    } else {
        reference = available * torqueScale;
        // The throttle covers only the range above idle torque: reference 200, idle 50 and half
        // throttle give 125, a load of 0.625. If the curve cannot reach the idle torque, all of it
        // is applied.
        applied = reference > idleTorque ? idleTorque + (reference - idleTorque) * effectiveThrottle : reference;
    }
    load = reference != 0.0f ? applied / reference : 0.0f;
    // Friction never reverses the engine within one step, and holds a stopped engine at rest.
    float frictionTerm = -angularMomentum / dt - averageResistance * loadTorqueFactor;
    if (angularMomentum > 0.0f) {
        // Picks the weaker of full friction and the torque that would just stop the engine. At
        // momentum 50 and a 0.02 s step, stopping needs about 2500 N m, so the friction applies.
        frictionTerm = std::fmax(frictionTerm, -friction);
    }
    torque = applied + frictionTerm;
    float lock = 0.0f;
    // Must follow the assignment of torque, which ClutchTorque reads. With no output the engine
    // runs free and clutchLock becomes 0.
    const float transmitted = output != nullptr ? ClutchTorque(lock) : 0.0f;
    netTorque = torque - transmitted;
    if (output != nullptr) {
        output->driveTorque = transmitted;
    }
    clutchLock = lock != 0.0f ? Mathf::Abs(transmitted / lock) : 0.0f;
    // Leaves friction and clutch load without the engine's own drive. Its integral over the step
    // becomes averageResistance.
    resistanceTorque = netTorque - applied;
}

void EngineSimNode::GetDerivative(SimState& derivative) {
    derivative.momentum = netTorque;
    derivative.loadImpulse = resistanceTorque;
}

bool EngineSimNode::TakeStill(StillPicture& picture, float time) const {
    // Refuses during a rev cut or cranking, and when the governed flag would have a different
    // value at the given time, since BeginStep would then change it.
    if (revCut || ignition >= 1 || governed != (time - governorTime < kGovernedHoldTime)) {
        return false;
    }
    picture.AddObject(*this);
    picture.Add(*settings);
    picture.Add(*clutchSettings);
    return true;
}

} // namespace sitework
