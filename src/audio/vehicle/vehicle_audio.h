/// The sounds of a wheeled machine made from its physics state: the engine (through its engine sound), gear shifts,
/// the reverse beeper, brakes, turbo, tyre skid and rough ground, gravel, suspension knocks, body scraping, wind and
/// impacts; also the machine's start-up sound and a rate-limited event sound. It clears the two data bus values by
/// which working parts add engine speed and load after each update.
#pragma once

#include "audio/vehicle/vehicle_audio_settings.h"
#include "engine_api/math/vector3.h"
#include "machines/core/i_start_sequencer.h"
#include "machines/core/machine_component.h"

namespace sitework {

class AudioSource;
class IVehicleSoundSource;

class VehicleAudio final : public MachineComponent, public IStartSequencer {
public:
    void OnInitialize() override;
    /// The per-frame sounds, once the machine has started.
    void OnMachineUpdate() override;
    /// The tyres, in the physics step.
    void OnMachineFixedUpdate() override;
    void OnImpact();

    /// The start-up clip, then the engine at idle; ends when the machine may run.
    Routine PlayStartSequence() override;
    /// At most one every 0.2 s.
    void PlayEventSound() override;

    /// A placed one-shot through a pooled source, given back when it ends; nothing below a volume or pitch of 0.01.
    /// Group 0 is `defaultMixerGroup`.
    Ref<AudioSource> PlayOneShot(const std::shared_ptr<AudioClip>& clip, int mixerGroup, const Vector3& position,
                                 float volume, float pitch);

    int defaultMixerGroup = 2;
    EngineAudioSettings engine;
    TurboAudioSettings turbo;
    TireAudioSettings tires;
    ImpactAudioSettings impacts;
    BodyDragAudioSettings bodyDrag;
    WindAudioSettings wind;
    BrakeAudioSettings brakes;

    float CurrentRpm() const { return rpmValue.current; }
    float CurrentLoad() const { return loadValue.current; }

    static void DescribeFields(FieldTable<VehicleAudio>& fields);

private:
    /// A value of the physics step and the one before it.
    struct StepValue {
        float current = 0;
        float previous = 0;
        void Push(float value) {
            previous = current;
            current = value;
        }
    };
    struct WheelAudioState {
        float lastLoad = 0;
        float lastKnockTime = 0;
    };

    void UpdateBrakes();
    void UpdateEngine();
    void UpdateTurbo();
    void UpdateKnocks();
    void UpdateBodyDrag();
    void UpdateWind();
    std::int32_t Input(int slot) const;
    std::int32_t State(int slot) const;

    Ref<IVehicleSoundSource> vehicle;
    StepValue rpmValue;
    StepValue loadValue;
    float skidLevel = 0;
    float offroadLevel = 0;
    float lastScrapeTime = 0;
    float turboLevel = 0;
    int lastGear = -1;
    std::vector<WheelAudioState> wheelStates;
};

} // namespace sitework
