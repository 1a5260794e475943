/// The end node of every drivetrain: one wheel (or track side). It reports its spin and an estimated load torque
/// upstream, takes drive torque from its differential, brakes, and computes the tyre force from its slip curve,
/// integrating force and reaction over the step so that the owner reads step averages. Forces are in newtons of the
/// real machine (the physics bodies' forces divided by 0.002), torques in N m, speeds in m/s and rad/s.
#pragma once

#include "engine_api/math/mathf.h"
#include "engine_api/math/vector2.h"
#include "vehicle/drivetrain/sim_node.h"
#include "vehicle/drivetrain/sim_state.h"
#include "vehicle/tires/tire_contact.h"

#include <memory>

namespace sitework {

class TireFriction;

class WheelSimNode final : public SimNode {
public:
    /// Usually one curve shared by all wheels of a vehicle.
    std::shared_ptr<TireFriction> friction;
    float radius = 0.0f;
    float mass = 0.0f;

    // Written by the owner every step.
    float normalLoad = 0.0f;
    float grip = 0.0f;
    /// Ground velocity at the contact in wheel axes: x lateral, y longitudinal.
    Vector2 contactVelocity;
    /// Force that would stop the contact sliding within the step.
    Vector2 holdForce;
    /// Its magnitude is used.
    float brakeTorque = 0.0f;
    float loadTorqueEstimate = 0.0f;

    // Step averages after each solver step.
    Vector2 tireForce;
    /// Torque on the wheel other than the drive torque.
    float reactionTorque = 0.0f;
    /// Brake and friction could hold the wheel in every evaluation of the step.
    bool held = false;

    WheelSimNode();
    ~WheelSimNode() override;

    /// max(0.5 x mass x radius², 0.01) from `mass` and `radius`; call at set-up.
    void ComputeInertia();
    void UpdateAngularVelocity() { angularVelocity = angularMomentum * inverseInertia; }

    float GetInertia() const { return inertia; }
    float GetAngularVelocity() const { return angularVelocity; }
    float GetDriveTorque() const { return driveTorque; }
    float GetBrakeTorque() const { return brakeMagnitude; }
    const TireContact& GetContact() const { return contact; }
    /// The ground's speed past the tread, longitudinal contact velocity minus spin x radius (m/s).
    float GetLongitudinalSlip() const { return contactVelocity.y - angularVelocity * radius; }

    /// Pulls `total` towards `limit` in proportion to the share of it that `part` makes up, unless the total already
    /// lies within the limit on its side. Inline: every evaluation of a wheel asks it twice.
    static void LimitTorque(float& total, float part, float limit) {
        if (limit != 0.0f && (Mathf::Sign(total) != Mathf::Sign(limit) || Mathf::Abs(total) <= Mathf::Abs(limit))) {
            return;
        }
        const float t = Mathf::InverseLerp(0.0f, total * 0.5f, part);
        total = Mathf::Lerp(total, limit, t);
    }

    std::string_view Name() const override { return "wheel"; }
    WheelSimNode* AsWheel() override { return this; }
    void GetState(SimState& state) override;
    // The solver calls these two on its wheels directly in each evaluation: they are inline.
    void SetState(const SimState& state) override {
        angularMomentum = state.momentum;
        trialImpulse = state.forceImpulse;
        angularVelocity = angularMomentum * inverseInertia;
    }
    void PropagateLoad() override;
    void PropagateTorque() override;
    void GetDerivative(SimState& derivative) override {
        derivative.momentum = netTorque;
        derivative.forceImpulse = tireForce;
        derivative.loadImpulse = reactionTorque;
    }
    void ApplyState(const SimState& state) override;
    bool TakeStill(StillPicture& picture, float time) const override;

private:
    TireContact contact;
    float inertia = 0.0f;
    float inverseInertia = 0.0f;
    float angularMomentum = 0.0f;
    Vector2 trialImpulse;
    float angularVelocity = 0.0f;
    float netTorque = 0.0f;
    float slipVelocity = 0.0f;
    Vector2 frictionForce;
    float tireTorque = 0.0f;
    bool gripping = false;
    Vector2 circleSlip;
    Vector2 circleForce;
    float driveTorque = 0.0f;
    float brakeMagnitude = 0.0f;
};

} // namespace sitework
