/// The sound of a car or van of the town's traffic: its engine loop, pitched through a make-believe gearbox as its
/// speed changes, sometimes a second loop, and a horn. Sources are borrowed from the audio manager's pool while the
/// vehicle is near enough to be heard, and given back when it falls silent.
#pragma once

#include "engine_api/audio/audio_clip.h"
#include "engine_api/audio/audio_source.h"
#include "engine_api/objects/behaviour.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {

class TrafficVehicleSound : public Behaviour {
public:
    std::shared_ptr<AudioClip> engineClip;
    std::vector<std::shared_ptr<AudioClip>> hornClips;
    std::shared_ptr<AudioClip> extraClip;
    /// The squeal of hard braking, before a crash.
    std::shared_ptr<AudioClip> brakeClip;
    float pitchMin = 0.8f;
    float pitchMax = 1.2f;
    float volumeMin = 0.6f;
    float volumeMax = 1;
    /// m/s at which the engine is at its loudest.
    float fullVolumeSpeed = 33;

    /// The object whose place the sounds come from.
    void SetOwner(Component& owner);
    void SetVolumeFactor(float factor) { volumeFactor = factor; }
    std::int32_t GetGear() const { return gear; }
    float GetGearProgress() const { return gearProgress; }
    bool IsActive() const { return active; }
    bool HasEngineSource() const { return static_cast<bool>(engineSource); }
    bool IsHornPlaying() const { return hornPlaying; }

    void SetActive(bool on);
    /// Each physics step, with the vehicle's speed (m/s) and how far the gearbox follows it.
    void UpdateSound(float speed, float blend);
    void PlayRandomHorn();
    void PlayBrake();

    static void DescribeFields(FieldTable<TrafficVehicleSound>& fields);

protected:
    void OnDestroy() override;

private:
    Ref<AudioSource> CreateSource(std::shared_ptr<AudioClip> clip, bool oneShot);
    void OnHornFinished() { hornPlaying = false; }

    Ref<Transform> owner;
    Ref<AudioSource> engineSource;
    Ref<AudioSource> extraSource;
    bool ownsEngineSource = false;
    bool hornPlaying = false;
    std::int32_t gear = 1;
    float gearProgress = 1;
    float volumeFactor = 1;
    bool active = false;
};

} // namespace sitework
