// Leaves tyre marks and raises smoke or dust under the wheels of a vehicle: each frame it looks at every wheel's
// ground, load and slip, and feeds the marks renderer and the particle emitter of the wheel's ground material.
#include "vehicle/effects/tire_effects.h"

#include "engine_api/math/mathf.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/wheel_collider.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "vehicle/core/ground_material.h"
#include "vehicle/core/vehicle_controller.h"
#include "vehicle/core/vehicle_wheel_collider.h"
#include "vehicle/core/wheel_state.h"
#include "vehicle/effects/ground_marks_renderer.h"
#include "vehicle/effects/ground_particle_emitter.h"

#include <algorithm>

namespace sitework {

namespace {
// Pressure is halved before it is clamped, so with a pressureFactor of 1 a normalized load of 1
// marks at 0.5, and full pressure is reached at a load of 2.
constexpr float kPressureShare = 0.5f;

/// A point inside the unit ball from the effects' own sequence, so that the seeded game's stays as it is.
Vector3 Scatter(std::uint32_t& state) {
    // One step of a linear congruential sequence. The low 8 bits are dropped and the upper 24,
    // which a float holds exactly, are mapped to -1 up to but not including 1: an upper part of
    // 2^23 gives 0.5 * 2 - 1 = 0.
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2 - 1;
    };
    // Points are drawn from the enclosing cube until one falls inside the ball, which spreads them
    // evenly through its volume. The number of draws per call therefore varies.
    for (;;) {
        const Vector3 point{next(), next(), next()};
        if (point.SqrMagnitude() <= 1) {
            return point;
        }
    }
}
// Shared by every TireEffects, so the points one vehicle gets depend on how often the others have
// drawn.
std::uint32_t scatterState = 0x7157u;
} // namespace

void TireEffects::DescribeFields(FieldTable<TireEffects>& fields) {
    fields.Add("vehicle", &TireEffects::vehicle);
    fields.Add("tireWidth", &TireEffects::tireWidth);
    fields.Add("minSlip", &TireEffects::minSlip);
    fields.Add("maxSlip", &TireEffects::maxSlip);
    fields.Add("pressureFactor", &TireEffects::pressureFactor);
    fields.Add("markInterval", &TireEffects::markInterval);
    fields.Add("smokeLevelLow", &TireEffects::smokeLevelLow);
    fields.Add("smokeLevelHigh", &TireEffects::smokeLevelHigh);
    fields.Add("maxSmokeLevel", &TireEffects::maxSmokeLevel);
}
SITEWORK_COMPONENT(TireEffects);

void TireEffects::Start() {
    if (!vehicle) {
        vehicle = GetComponent<VehicleController>();
    }
    // One running record per wheel, matched to the vehicle's wheel states by index. Without a
    // vehicle the list stays empty and Update returns at once.
    wheels.assign(vehicle ? vehicle->GetWheelStates().size() : 0, Wheel{});
    if (vehicle) {
        teleportSubscription = vehicle->Teleported.Subscribe({this, &TireEffects::RestartStrips});
    }
}

void TireEffects::RestartStrips() {
    for (Wheel& wheel : wheels) {
        wheel.strip = -1;
    }
}

void TireEffects::Update() {
    if (!vehicle) {
        return;
    }
    const std::span<WheelState> states = vehicle->GetWheelStates();
    // A changed wheel count drops all strips, timers and smoke levels, since the old records can
    // no longer be matched to wheels by index.
    if (wheels.size() != states.size()) {
        wheels.assign(states.size(), Wheel{});
    }
    // A vehicle at rest leaves no new mark, and once its smoke has died down there is nothing to raise: nor will
    // there be while it waits.
    if (vehicle->IsAtRest() &&
        std::ranges::all_of(wheels, [](const Wheel& wheel) { return wheel.smokeLevel == 0.0f; })) {
        vehicle->WaitAlongside(*this);
        return;
    }
    const float dt = Time::DeltaTime();
    for (std::size_t i = 0; i < states.size(); ++i) {
        // Marks limits its own rate by markInterval, while Smoke has to run each frame because it
        // integrates the smoke level over dt.
        Marks(states[i], wheels[i], dt);
        Smoke(states[i], wheels[i], dt);
    }
}

// Adds a point to the wheel's strip, or breaks the strip, at most once per markInterval while the
// strip goes on. A wheel without a strip, or off the ground, passes the wait at once, so strips
// start and end without delay.
void TireEffects::Marks(const WheelState& state, Wheel& wheel, float frame) {
    if (wheel.strip != -1 && state.grounded && wheel.stripTimer < markInterval) {
        wheel.stripTimer += frame;
        return;
    }
    // The time gathered while waiting, or this frame's when there was no wait. With 0.016 s frames
    // and an interval of 0.02 s the timer goes 0, 0.016, 0.032, and the next frame places a point
    // with dt = 0.032.
    const float dt = wheel.stripTimer > 0 ? wheel.stripTimer : frame;
    wheel.stripTimer = 0;
    const Ref<Collider>& ground = state.groundHit.collider;
    // Marks lie in world space and would stay behind if the ground moved, so ground that belongs
    // to a rigidbody gets none.
    if (!state.grounded || (ground && ground->AttachedRigidbody())) {
        wheel.strip = -1;
        return;
    }
    const Ref<GroundMarksRenderer> marks = state.groundMaterial ? state.groundMaterial->marksRenderer : nullptr;
    // A strip index has meaning only in the renderer that gave it, so a change of ground material
    // starts a new strip.
    if (marks != wheel.marks) {
        wheel.marks = marks;
        wheel.strip = -1;
    }
    if (!marks || !state.wheelCollider) {
        return;
    }
    const float pressure = Mathf::Clamp01(pressureFactor * state.normalizedLoad * kPressureShare);
    // With the default limits of 1 and 5, a combined slip of 3 gives 0.5; at or below 1 it gives
    // 0.
    const float slip = Mathf::InverseLerp(minSlip, maxSlip, state.combinedSlip);
    WheelHit hit;
    // The collider's own hit is preferred, with the one stored in the wheel state as the fallback.
    if (!state.wheelCollider->GetGroundHit(hit)) {
        hit = state.groundHit;
    }
    const Transform& transform = state.wheelCollider->GetWheelTransform();
    // The collider's sideways centre offset is taken off, and the point is moved along the contact
    // velocity by half of dt.
    const Vector3 position =
        hit.point - transform.Right() * state.wheelCollider->center.x + state.contactVelocity * (dt * 0.5f);
    // AddMark may answer -1 for a broken strip; the wait above is then skipped next frame and a
    // new strip is tried.
    wheel.strip = marks->AddMark(wheel.strip, position, hit.normal, pressure, slip, tireWidth);
}

// Keeps a smoke level that builds up while the tyre slips under load and dies down otherwise, and
// asks the ground's emitter for particles. Each path lowers or updates the level, so that it can
// reach the exact 0 that Update waits for on a vehicle at rest.
void TireEffects::Smoke(const WheelState& state, Wheel& wheel, float dt) {
    const auto decay = [&wheel, dt] { wheel.smokeLevel = std::max(wheel.smokeLevel - dt, 0.0f); };
    if (!state.grounded) {
        wheel.lastEmission = -1;
        decay();
        return;
    }
    const Ref<GroundParticleEmitter> emitter = state.groundMaterial ? state.groundMaterial->particleEmitter : nullptr;
    // The time of the last emission belongs to the emitter that returned it; a new one starts
    // afresh with -1. The smoke level is the tyre's and is kept.
    if (emitter != wheel.emitter) {
        wheel.emitter = emitter;
        wheel.lastEmission = -1;
    }
    if (!emitter || !state.wheelCollider) {
        decay();
        return;
    }
    const Transform& transform = state.wheelCollider->GetWheelTransform();
    // Raised by half the tyre width, then scattered within a ball one tyre width in radius, so
    // that the particles do not all rise from one point.
    const Vector3 base = state.groundHit.point + transform.Up() * (tireWidth * 0.5f);
    const Vector3 offset = Scatter(scatterState) * tireWidth;
    const float load = Mathf::Clamp01(state.normalizedLoad);
    const float slip = Mathf::InverseLerp(minSlip, maxSlip, state.combinedSlip);
    // Only the intensity mode builds up smoke. At full load and slip the level gains 1 per second,
    // so with the defaults smoke starts after 0.5 s and is at its thickest after 6 s. In the speed
    // mode the emitter does not use the intensity.
    if (slip > 0 && emitter->mode == static_cast<int>(GroundEmitMode::ByIntensity)) {
        wheel.smokeLevel += load * slip * dt;
    } else {
        wheel.smokeLevel -= dt;
    }
    wheel.smokeLevel = std::clamp(wheel.smokeLevel, 0.0f, maxSmokeLevel);
    // The intensity is the slip scaled by the level: a slip of 0.5 at level 3.25, halfway from 0.5
    // to 6, gives 0.25. An intensity of 0 makes the emitter answer -1 once a particle is due in
    // that mode, which resets the timing.
    wheel.lastEmission =
        emitter->Emit(base + offset, state.contactVelocity, transform.Forward() * state.longitudinalSlipVelocity, load,
                      slip * Mathf::InverseLerp(smokeLevelLow, smokeLevelHigh, wheel.smokeLevel), wheel.lastEmission);
}

} // namespace sitework
