// An axle or centre differential with a final drive: splits its input between two outputs and adds a locking torque by
// its type (open, locked, lock fraction, ramp, torque-biasing).
#include "vehicle/drivetrain/diff_node.h"

#include "engine_api/math/mathf.h"
#include "vehicle/drivetrain/diff_settings.h"
#include "vehicle/drivetrain/sim_solver.h"
#include "vehicle/drivetrain/still_picture.h"

#include <cmath>

namespace sitework {

DiffNode::DiffNode() : DiffNode(std::make_shared<DiffSettings>()) {}

DiffNode::DiffNode(std::shared_ptr<DiffSettings> shared) : settings(std::move(shared)) {}

DiffNode::~DiffNode() = default;

// Solves for the T at which (momentum a + (torques a + T) s) / inertia a equals (momentum b +
// (torques b - T) s) / inertia b. With inertias 1, momenta 10 and 12, no torques and s 0.02, T is
// 2 / 0.04 = 50 and both end at 11. It reads the outputs' drive torques, so these must be set
// first.
float DiffNode::LockingTorque(float s) const {
    const SimConnection& a = *output0;
    const SimConnection& b = *output1;
    const float k = loadTorqueFactor;
    return (a.loadInertia * (b.loadMomentum + (b.driveTorque + k * b.loadTorque) * s) -
            b.loadInertia * (a.loadMomentum + (a.driveTorque + k * a.loadTorque) * s)) /
           ((a.loadInertia + b.loadInertia) * s);
}

void DiffNode::PropagateLoad() {
    const SimConnection& a = *output0;
    const SimConnection& b = *output1;
    const float inverse = 1.0f / settings->ratio;
    const float inertia = a.loadInertia + b.loadInertia;
    // Speed rises by the ratio towards the input, so inertia falls by its square. Inertias 1 and 1
    // at 10 and 20 rad/s with ratio 4 give 0.125 and a momentum of 7.5: 60 rad/s, four times the
    // mean.
    input->loadInertia = inertia * inverse * inverse;
    input->loadMomentum = inverse * inertia / 2.0f * (a.LoadSpeed() + b.LoadSpeed());
    input->loadTorque = inverse * inertia / 2.0f * (a.loadTorque / a.loadInertia + b.loadTorque / b.loadInertia);
}

void DiffNode::PropagateTorque() {
    const DiffSettings& s = *settings;
    const float dt = SimSolver::GetDeltaTime();
    const float a = input->driveTorque * s.ratio;
    output0->driveTorque = a / 2.0f;
    output1->driveTorque = a / 2.0f;
    const bool drive = Mathf::Sign(a) > 0.0f;
    float e = 0.0f;
    switch (s.diffType) {
    case DiffType::Locked: e = LockingTorque(dt); break;
    case DiffType::LockFraction: {
        const float f = drive ? s.driveLock : s.coastLock;
        const float l = LockingTorque(SimSolver::GetCouplingStep(f));
        // The fraction caps the transfer, but never below the preload: l 100 at 0.2 passes 20, or
        // 30 with a preload of 30.
        const float bound = std::fmax(Mathf::Abs(f * l), s.preload);
        e = Mathf::Clamp(l, -bound, bound);
        break;
    }
    case DiffType::Ramp: {
        const float angle = drive ? s.driveRampAngle : s.coastRampAngle;
        const float bound =
            std::fmax(std::cos(angle * Mathf::kPi / 180.0f) * s.rampFriction * Mathf::Abs(a), s.rampPreload);
        e = Mathf::Clamp(LockingTorque(dt), -bound, bound);
        break;
    }
    case DiffType::TorqueBiasing: {
        const float bias = drive ? s.driveBiasRatio : s.coastBiasRatio;
        // The most that keeps the outputs within the bias ratio: 600 N m at bias 5 gives 200, so
        // 500 against 100.
        const float g = (a / 2.0f) * (bias - 1.0f) / (bias + 1.0f);
        const float bound = std::fmin(Mathf::Abs(output0->loadTorque - output1->loadTorque), Mathf::Abs(g));
        e = Mathf::Clamp(LockingTorque(dt), -bound, bound);
        break;
    }
    case DiffType::Open: break;
    }
    // What one output gains the other loses, so their sum stays the input torque times the ratio.
    output0->driveTorque += e;
    output1->driveTorque -= e;
}

bool DiffNode::TakeStill(StillPicture& picture, float /*time*/) const {
    picture.AddObject(*this);
    picture.Add(*settings);
    return true;
}

} // namespace sitework
