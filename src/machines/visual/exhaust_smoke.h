/// The smoke of a machine's engine. While the machine is awake it hangs a pooled smoke effect on its own transform
/// and, every frame, drives its emission, start speed, start size and colour from the engine speed on the vehicle's
/// data bus and from how fast that speed rises: a puff of dark smoke as the engine takes load, a thin haze at idle.
/// The smoke drifts with the world's wind.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/gradient.h"
#include "machines/core/machine_component.h"

namespace sitework {

class GameObject;
class ParticleSystem;
class VehicleController;

class ExhaustSmoke final : public MachineComponent {
public:
    bool smokeEnabled = false;
    /// The engine speed range that maps to the engine share 0 to 1.
    float idleEngineSpeed = 600;
    float maxEngineSpeed = 2000;
    /// The rise of engine speed in 1/60 s that counts as full load.
    float fullRiseRate = 3.0f;
    /// Particles a second at no and at full load.
    float minEmission = 6;
    float maxEmission = 25;
    float minStartSpeed = 1;
    float maxStartSpeed = 5;
    float minStartSize = 1;
    float maxStartSize = 2;
    Color idleColour{109 / 255.0f, 109 / 255.0f, 118 / 255.0f, 10 / 255.0f};
    Color loadColour{96 / 255.0f, 109 / 255.0f, 103 / 255.0f, 39 / 255.0f};
    /// Scales the wind's push on the smoke; 0 or less leaves it off.
    float windFactor = 1.0f;

    /// One frame of smoke at engine speed `engineSpeed` after `frameTime` seconds. Without an effect only the
    /// state moves.
    void Step(float engineSpeed, float frameTime);
    float GetEngineFraction() const { return engineFraction; }
    float GetSmoothedRise() const { return smoothedRise; }
    const Ref<ParticleSystem>& GetEffect() const { return effect; }

    void OnInitialize() override;
    void OnMachineStateChanged(int oldState, int newState) override;
    void OnMachineUpdate() override;
    void OnMachineDestroyed() override;

    static void DescribeFields(FieldTable<ExhaustSmoke>& fields);

private:
    float ReadEngineSpeed() const;
    void StartEffect();
    void StopEffect();

    Ref<VehicleController> vehicle;
    Ref<GameObject> effectObject;
    Ref<ParticleSystem> effect;
    Color fadeColour;
    float lastEngineSpeed = 0;
    float rise = 0;
    float smoothedRise = 0;
    float engineFraction = 0;
    Gradient gradient{{{Color::White(), 0}, {Color::White(), 1}}, {{1, 0}, {0, 1}}};
};

} // namespace sitework
