/// The spray thrown up by one wheel (or one side of a track): three pooled particle effects, clods, spray and dust,
/// whose emission follows the wheel's spin and dirt and which lean forward or back with the direction it turns. The
/// effects are held only while the machine is driven.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"

#include <array>

namespace sitework {

class ParticleSystem;

class EmitterGroup final : public Behaviour {
public:
    /// Effect pool kinds of the three systems.
    static constexpr int kKindA = 17;
    static constexpr int kKindB = 18;
    static constexpr int kKindC = 19;
    /// Particles a second at full spin.
    static constexpr float kMaxRateA = 12.0f;
    static constexpr float kMaxRateB = 10.0f;
    static constexpr float kMaxRateC = 6.0f;
    static constexpr float kMinRate = 0.0f;
    /// Below this a system's emission is switched off.
    static constexpr float kEmitThreshold = 0.1f;

    /// A rate range: one constant (its maximum) or a random rate between two.
    struct RateCurve {
        bool twoConstants = false;
        float minimum = 0;
        float maximum = 0;
    };

    Ref<ParticleSystem> systemA;
    Ref<ParticleSystem> systemB;
    Ref<ParticleSystem> systemC;
    /// rad/s: the spin range over which the spray grows.
    float spinMin = 0.001f;
    float spinMax = 10.0f;
    /// m/s: the particles' start speed at no spin and at full spin.
    float speedMin = 0.0f;
    float speedMax = 2.0f;
    /// Degrees of x rotation at no spin, at full forward spin and at full backward spin.
    float baseAngle = -90.0f;
    float forwardAngle = -180.0f;
    float backwardAngle = 0.0f;
    RateCurve rateCurve;

    void Configure(float minSpeed, float maxSpeed, float tilt, float maxSpin);
    /// Takes the effects from the pool on entering the driven state and gives them back on leaving it.
    void SetUp(int oldState, int newState);
    void DriveA(float spin, float dirt);
    void DriveB(float spin);
    void DriveC(float spin);
    void Tilt(float spin);
    void StopAll();

    /// 0 to 1 over the spin range, by size.
    float SpinShare(float spin) const;

    static void DescribeFields(FieldTable<EmitterGroup>& fields);

private:
    void Drive(ParticleSystem* system, float rate, bool curve, float share);
    void OnDestroy() override;
    void ReleaseAll();
};

} // namespace sitework
