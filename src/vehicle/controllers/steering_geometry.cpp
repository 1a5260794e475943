// Turns one steering input (-1 to 1) into the steer angle of every steered wheel of a many-axled vehicle: plain wheels
// follow it, fixed-share wheels (counter-steering rear axles) follow a part of it, and in geometric mode the angles
// share one turning centre.
#include "vehicle/controllers/steering_geometry.h"

#include "vehicle/core/wheel_state.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sitework {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
} // namespace

void SteeringGeometry::AddWheel(WheelState& wheel, SteerMode mode, float x, float y, float z, float factor) {
    if (mode == SteerMode::None) {
        return;
    }
    entries.push_back({&wheel, x, y, z, mode, factor});
    if (mode == SteerMode::Automatic) {
        RecomputeFactors();
    } else if (mode == SteerMode::Plain) {
        entries.back().factor = 1.0f;
    }
}

void SteeringGeometry::RecomputeFactors() {
    if (!settings->factorReference) {
        for (SteeredWheel& entry : entries) {
            if (entry.steerMode == SteerMode::Automatic) {
                entry.factor = 1.0f;
            }
        }
        return;
    }
    const float zr = settings->factorReference->z;
    float m = 0.0f;
    for (const SteeredWheel& entry : entries) {
        if (entry.steerMode == SteerMode::Automatic) {
            m = std::max(m, std::abs(entry.z - zr));
        }
    }
    for (SteeredWheel& entry : entries) {
        if (entry.steerMode == SteerMode::Automatic) {
            // All automatic wheels level with the reference: each is the farthest, so it steers fully rather than
            // taking 0/0.
            entry.factor = m > 0.0f ? (entry.z - zr) / m : 1.0f;
        }
    }
}

void SteeringGeometry::Update() {
    steerInput = std::clamp(steerInput, -1.0f, 1.0f);
    const float c = steerInput * settings->maxSteerAngle;
    if (settings->useAckermann && settings->ackermannCentre) {
        const float xr = settings->ackermannCentre->x;
        const float zr = settings->ackermannCentre->z;
        for (SteeredWheel& entry : entries) {
            const float dz = entry.z - zr;
            const float t = std::tan(c * entry.factor * kDegToRad);
            // Straight ahead, or a wheel level with the centre, turns by nothing; dividing would give 0/0.
            float angle = 0.0f;
            if (dz != 0.0f && t != 0.0f) {
                angle = std::atan(dz / (xr + dz / t - entry.x)) * kRadToDeg;
            }
            ApplyAngle(*settings, entry, angle);
        }
        return;
    }
    for (SteeredWheel& entry : entries) {
        ApplyAngle(*settings, entry, c * entry.factor);
    }
}

void SteeringGeometry::ApplyAngle(const SteeringSettings& settings, SteeredWheel& entry, float angle) {
    entry.wheel->steerAngle = entry.x < 0.0f ? angle + settings.toeAngle : angle - settings.toeAngle;
}

} // namespace sitework
