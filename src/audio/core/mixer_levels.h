/// Drives the game's mixer: the player's volumes, the fade while paused, and the hush of the highlight view.
#pragma once

#include "engine_api/audio/audio_mixer.h"

#include <array>

namespace sitework {

enum class MixerParameter { Main, Effects, Machines, World, Surroundings, Music, Interface };

class MixerLevels {
public:
    /// Throws when the mixer lacks one of the two snapshots.
    explicit MixerLevels(std::shared_ptr<AudioMixer> mixer);

    /// The player's levels, 0 to 10.
    void SetMainVolume(int level);
    void SetMusicVolume(float level);
    void SetEffectsVolume(float level);

    /// Decibels.
    float GetMixerValue(MixerParameter parameter) const;
    void SetMixerValue(MixerParameter parameter, float decibels);

    /// One frame of fading the world's sounds out, or back to the levels that the mixer came with.
    void ApplyPauseFade(bool muted, float unscaledDeltaTime);
    /// 0 is the normal mix, 1 that of the highlight view.
    void SetSnapshotBlend(float highlight);

private:
    static constexpr std::array kPauseFaded{MixerParameter::Machines, MixerParameter::World,
                                            MixerParameter::Surroundings};

    std::shared_ptr<AudioMixer> mixer;
    const AudioMixerSnapshot& snapshotA;
    const AudioMixerSnapshot& snapshotB;
    std::array<float, kPauseFaded.size()> normalLevels{};
};

} // namespace sitework
