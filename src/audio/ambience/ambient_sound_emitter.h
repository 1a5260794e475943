/// A placed sound of a streamed cell: a fading loop, or single sounds at random intervals, heard while the camera is
/// near and the day phase fits. The audio manager takes them from its pool as cells stream in and stops them as
/// they leave.
#pragma once

#include "audio/core/audio_mixer_group_id.h"
#include "data/world/ambient_emitter_settings.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace sitework {

class AudioClip;
class AudioSource;
class Transform;

class AmbientSoundEmitter final : public ManagedBehaviour {
public:
    /// A new object under `parent` that carries an emitter: what the pool makes when it has none free.
    static Ref<AmbientSoundEmitter> Create(Ref<Transform> parent);

    /// Loads the clip, moves to the record's place, copies its settings and waits a random while.
    void Begin(const AmbientEmitterSettings& settings);
    /// A playing loop fades out and its object goes; any other emitter goes back to the pool at once. What it had
    /// started and not yet finished (its clip's load, a one-shot's end) no longer reaches it.
    void Stop();
    /// Whether `camera` is within the emitter's hearing; the manager asks one emitter a frame.
    void UpdateRange(const Vector3& camera);

    void OnManagedUpdate() override;
    /// A frame of `deltaTime` seconds in day phase `dayPhase` (1 day, 2 night).
    void Step(float deltaTime, int dayPhase);

    bool IsPlaying() const { return playing; }
    bool IsInRange() const { return inRange; }
    float GetCountdown() const { return countdown; }
    float GetRangeSquared() const { return rangeSquared; }
    const Ref<AudioSource>& GetSource() const { return source; }
    const std::shared_ptr<AudioClip>& GetClip() const { return clip; }
    const AmbientEmitterSettings& GetSettings() const { return settings; }

private:
    static constexpr float kWaiting = std::numeric_limits<float>::max();
    /// The loop's volume follows its target by this share of the frame time.
    static constexpr float kLoopFade = 0.2f;
    static constexpr float kMaxPitch = 10;

    Routine LoadClip(std::uint32_t token);
    static Routine FadeOutAndDestroy(Ref<AmbientSoundEmitter> emitter, Ref<AudioSource> source);
    void Play();
    void OnOneShotDone(std::uint32_t token);
    void StopLoop();
    void Rearm();
    bool IsLoop() const { return settings.emitterMode == AmbientEmitterSettings::kLoop; }

    AmbientEmitterSettings settings;
    std::shared_ptr<AudioClip> clip;
    Ref<AudioSource> source;
    AudioMixerGroupId mixerGroup = AudioMixerGroupId::Surroundings;
    float countdown = kWaiting;
    float targetVolume = 0;
    float rangeSquared = 123;
    bool playing = false;
    bool inRange = false;
    /// Moves on with each start and stop, so that a clip load or a one-shot of an earlier use finds it moved on.
    std::uint32_t useToken = 0;
};

} // namespace sitework
