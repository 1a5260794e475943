/// The sound of a machine function that runs for a while: an optional start clip, then a loop whose volume and pitch
/// follow the input, and, once the input has been gone for the hold time, an optional stop clip, with optional fades.
/// The link's channel can pick one of several sound sets, so that one part serves several functions.
#pragma once

#include "audio/machine/sound_input_aggregator.h"
#include "engine_api/math/animation_curve.h"

#include <vector>

namespace sitework {

enum class LoopSoundState : std::uint8_t {
    Off = 0,
    Starting = 1,
    FadingIn = 2,
    Looping = 3,
    FadingOut = 4,
    Stopping = 5,
};
SITEWORK_ENUM_NAMES(LoopSoundState, Off, Starting, FadingIn, Looping, FadingOut, Stopping);

/// The clips of one function, chosen by the channel of the link that feeds the sound.
struct LoopSoundSet {
    std::int32_t id = 0;
    std::shared_ptr<AudioClip> startClip;
    std::shared_ptr<AudioClip> loopClip;
    std::shared_ptr<AudioClip> stopClip;

    static void DescribeFields(FieldTable<LoopSoundSet>& fields);
};

class MachineLoopSound final : public SoundInputAggregator {
public:
    void ApplyValue() override;
    void SetInput(std::uint8_t channel, float value) override;
    /// Always starts over from the start clip.
    void Trigger(float value) override;
    void SetPosition(float x, float y, float z) override;
    void OnMachineStateChanged(int oldState, int newState) override;

    void Stop() { SetState(LoopSoundState::Stopping); }
    /// Gives the source back to the pool.
    void Release();
    /// Entering the current state does nothing; entries may lead on to further states.
    void SetState(LoopSoundState next);

    LoopSoundState GetState() const { return state; }
    /// Of the source; 0 without one.
    float GetVolume() const;
    float GetPitch() const;
    bool IsVolumeClamped() const { return volumeClamped; }
    bool IsPitchClamped() const { return pitchClamped; }
    bool IsActive() const { return state != LoopSoundState::Off; }
    const Ref<AudioSource>& Source() const { return source; }

    bool useSoundSets = false;
    bool useDoppler = true;
    /// `SetPosition` moves the source.
    bool followPosition = false;
    /// Seconds without input after which the sound stops.
    float stopHoldTime = 0;
    std::shared_ptr<AudioClip> startClip;
    std::shared_ptr<AudioClip> loopClip;
    std::shared_ptr<AudioClip> stopClip;
    std::vector<LoopSoundSet> loopSoundSets;
    /// The loop flag of the source while the loop clip plays.
    bool loopLoopClip = false;
    bool useFades = false;
    /// Seconds of a whole fade.
    float fadeTime = 0.2f;
    float pitchMin = 0.8f;
    float pitchMax = 1.0f;
    float volumeMin = 0.8f;
    float volumeMax = 1.0f;
    bool useVolumeCurve = false;
    AnimationCurve volumeCurve;
    bool usePitchCurve = false;
    AnimationCurve pitchCurve;

    static void DescribeFields(FieldTable<MachineLoopSound>& fields);

private:
    std::shared_ptr<AudioClip> GetSetStartClip() const;
    std::shared_ptr<AudioClip> GetSetLoopClip() const;
    std::shared_ptr<AudioClip> GetSetStopClip() const;
    const LoopSoundSet* FindSet() const;
    std::shared_ptr<AudioClip> StartClip() const { return useSoundSets ? GetSetStartClip() : startClip; }
    std::shared_ptr<AudioClip> LoopClip() const { return useSoundSets ? GetSetLoopClip() : loopClip; }
    std::shared_ptr<AudioClip> StopClip() const { return useSoundSets ? GetSetStopClip() : stopClip; }
    void CreateLoopSource(std::shared_ptr<AudioClip> clip);
    void EnterState(LoopSoundState next);
    void StepState();

    Ref<AudioSource> source;
    LoopSoundState state = LoopSoundState::Off;
    /// Game time of the last `SetInput`.
    float lastInputTime = 0;
    float fadeRate = 5;
    float fadeLevel = 0;
    bool volumeClamped = false;
    bool pitchClamped = false;
    float volume = 0;
    float pitch = 0;
    std::uint8_t soundSetId = 0;
};

} // namespace sitework
