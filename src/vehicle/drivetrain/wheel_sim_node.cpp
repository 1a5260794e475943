// The end node of every drivetrain: one wheel (or track side).
#include "vehicle/drivetrain/wheel_sim_node.h"

#include "engine_api/math/mathf.h"
#include "vehicle/drivetrain/sim_solver.h"
#include "vehicle/drivetrain/sim_state.h"
#include "vehicle/drivetrain/still_picture.h"
#include "vehicle/tires/tire_friction.h"

#include <cmath>

namespace sitework {
// The tyre-force limits below lean on IEEE comparisons with NaN (a gripping wheel whose circle force is 0 gives a
// NaN limit, and every comparison with it is false): Mathf::Clamp and the plain comparisons keep that exact.

WheelSimNode::WheelSimNode() : friction(std::make_shared<TireFriction>()) {
    // One input and no outputs make this the end of the train, so `Input(0)` is the only
    // connection the methods below read or write.
    SetInputCount(1);
    SetOutputCount(0);
}

WheelSimNode::~WheelSimNode() = default;

// The floor keeps the inverse finite for a wheel of no mass or radius. Until this has run the
// inverse is 0, and the wheel shows no spin whatever its momentum.
void WheelSimNode::ComputeInertia() {
    inertia = std::fmax(0.5f * mass * radius * radius, kMinInertia);
    inverseInertia = 1.0f / inertia;
}

// The impulses start each step at zero so that `ApplyState` can turn their integrals into
// averages. `held` starts true and each evaluation can only clear it.
void WheelSimNode::GetState(SimState& state) {
    state.momentum = angularMomentum;
    state.forceImpulse = Vector2::Zero();
    state.loadImpulse = 0.0f;
    held = true;
}

void WheelSimNode::PropagateLoad() {
    // Positive when the tread outruns the ground: 10 rad/s at radius 0.5 over ground moving at 4
    // m/s gives 1 m/s.
    slipVelocity = static_cast<float>(static_cast<double>(angularVelocity) * static_cast<double>(radius) -
                                      static_cast<double>(contactVelocity.y));
    contact.slip = {contactVelocity.x, slipVelocity};
    contact.loadFactor = normalLoad;
    contact.gripFactor = grip;
    frictionForce = friction->ComputeForce(contact);
    tireTorque = frictionForce.y * radius;
    gripping = friction->IsGripping(contact);
    if (gripping) {
        // A gripping tyre may use the longitudinal slip that the lateral slip leaves over. The
        // force there replaces the plain slip force if it is larger.
        circleSlip = {contactVelocity.x, friction->GetRemainingLateral(contact)};
        contact.slip = {circleSlip.x, circleSlip.y * Mathf::Sign(slipVelocity)};
        circleForce = friction->ComputeForceForSlip(contact);
        if (Mathf::Abs(circleForce.y * radius) > Mathf::Abs(tireTorque)) {
            tireTorque = circleForce.y * radius;
        }
    } else {
        circleSlip = Vector2::Zero();
        circleForce = Vector2::Zero();
    }
    if (SimConnection* input = Input(0)) {
        input->loadMomentum = angularMomentum;
        input->loadInertia = inertia;
        input->loadTorque = loadTorqueEstimate;
    }
}

void WheelSimNode::PropagateTorque() {
    const float dt = SimSolver::GetDeltaTime();
    const SimConnection* input = Input(0);
    driveTorque = input != nullptr ? input->driveTorque : 0.0f;
    brakeMagnitude = Mathf::Abs(brakeTorque);
    const float brake = brakeMagnitude * Mathf::Sign(-angularMomentum);
    float total = brake + driveTorque + tireTorque;

    // Torque that brings the wheel to rest within the step: momentum 2 at dt 0.02 gives -100.
    // `roll` below is the torque that brings it to the ground's speed instead, so `radius` must
    // not be 0.
    const float stop = -angularMomentum / dt;
    const float spinError = static_cast<float>(static_cast<double>(contactVelocity.y) / static_cast<double>(radius) -
                                               static_cast<double>(angularVelocity));
    const float roll = inertia * spinError / dt;
    // The nearer limit is applied first, and the second then works on the total already reduced.
    // With drive and brake at -75 each, no tyre torque and a stop of -100, the total goes from
    // -150 to -100, which ends the spin without reversing it.
    if (Mathf::Abs(stop) < Mathf::Abs(roll) || Mathf::Approximately(Mathf::Abs(stop), Mathf::Abs(roll))) {
        LimitTorque(total, brake, stop);
        LimitTorque(total, tireTorque, roll);
    } else {
        LimitTorque(total, tireTorque, roll);
        LimitTorque(total, brake, stop);
    }
    netTorque = total;
    reactionTorque = total - driveTorque;

    // The brake makes up the difference between the drive and the holding torque only as far as it
    // can: drive 100, needed 500 and brake 300 give 400.
    const float hold = driveTorque + Mathf::Clamp(holdForce.y * radius - driveTorque, -brakeMagnitude, brakeMagnitude);
    // 0 at the circle slip and 1 at no slip: a circle slip of 0.4 and a slip of 0.1 give 0.75.
    const float k = Mathf::InverseLerp(circleSlip.y * Mathf::Sign(slipVelocity), 0.0f, slipVelocity);
    float longitudinal = 0.0f;
    // `g` is the tyre torque cut at rolling speed, and the force on the machine opposes it. Tyre
    // torque 300, roll 200, hold 100 and k 0.75 give 100 - 200 = -100. The other branch mirrors
    // the signs, which keeps the clamp bounds in order.
    if (roll > 0.0f) {
        const float g = std::fmin(tireTorque, roll);
        longitudinal = hold > 0.0f ? std::fmin(hold, tireTorque * k) - g : Mathf::Clamp(hold, -tireTorque, -g);
    } else {
        const float g = std::fmax(tireTorque, roll);
        longitudinal = hold < 0.0f ? std::fmax(hold, tireTorque * k) - g : Mathf::Clamp(hold, -g, -tireTorque);
    }
    tireForce.y = longitudinal / radius;

    float limit = 0.0f;
    if (gripping) {
        // The longitudinal force just found uses up part of the circle, and the lateral limit is
        // taken from what remains.
        circleSlip.y = tireForce.y * circleSlip.y / circleForce.y;
        contact.slip = circleSlip;
        circleSlip.x = friction->GetRemainingLongitudinal(contact);
        contact.slip = circleSlip;
        circleForce = friction->ComputeForceForSlip(contact);
        limit = Mathf::Abs(circleForce.x);
    } else {
        limit = Mathf::Abs(frictionForce.x);
    }
    tireForce.x = Mathf::Clamp(holdForce.x, -limit, limit);
    held = held && limit > Mathf::Abs(holdForce.x) && brakeMagnitude > Mathf::Abs(holdForce.y * radius - driveTorque);
}

// Dividing the integrated impulses by the step gives averages: 20 N s over 0.02 s is 1000 N. They
// replace the values left by the last evaluation.
void WheelSimNode::ApplyState(const SimState& state) {
    const float dt = SimSolver::GetDeltaTime();
    angularMomentum = state.momentum;
    tireForce = state.forceImpulse / dt;
    reactionTorque = state.loadImpulse / dt;
    angularVelocity = angularMomentum * inverseInertia;
}

bool WheelSimNode::TakeStill(StillPicture& picture, float /*time*/) const {
    picture.AddObject(*this);
    if (friction) {
        picture.Add(friction->modelType);
        picture.Add(friction->settings);
        picture.Add(friction->Model());
    }
    return true;
}

} // namespace sitework
