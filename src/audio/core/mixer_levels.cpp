// Drives the game's mixer: the player's volumes, the fade while paused, and the hush of the highlight view.
#include "audio/core/mixer_levels.h"

#include "engine_api/math/mathf.h"

#include <fmt/format.h>

#include <stdexcept>

namespace sitework {
namespace {

/// In the order of `MixerParameter`.
constexpr std::array kParameterNames{"MainLevel",         "EffectsLevel", "MachinesLevel", "WorldLevel",
                                     "SurroundingsLevel", "MusicLevel",   "InterfaceLevel"};
// Decibels.
constexpr float kLowestLevel = -80;
constexpr float kMutedLevel = -90;
constexpr float kFadeTolerance = 0.01f;
// Per second.
constexpr float kFadeUpRate = 5;
constexpr float kFadeDownRate = 1;

float LevelToDecibels(float level) {
    const double share = 1 - std::abs(std::pow(level * 0.1 - 1, 3));
    return Mathf::Lerp(kLowestLevel, 0, static_cast<float>(share));
}

const AudioMixerSnapshot& RequireSnapshot(const AudioMixer& mixer, std::string_view name) {
    const AudioMixerSnapshot* snapshot = mixer.FindSnapshot(name);
    if (!snapshot) {
        throw std::runtime_error(fmt::format("the mixer '{}' has no snapshot '{}'", mixer.Name(), name));
    }
    return *snapshot;
}

} // namespace

MixerLevels::MixerLevels(std::shared_ptr<AudioMixer> gameMixer)
    : mixer(std::move(gameMixer)),
      snapshotA(RequireSnapshot(*mixer, "Normal")),
      snapshotB(RequireSnapshot(*mixer, "Highlight")) {
    for (std::size_t index = 0; index < kPauseFaded.size(); ++index) {
        normalLevels[index] = GetMixerValue(kPauseFaded[index]);
    }
}

void MixerLevels::SetMainVolume(int level) {
    SetMixerValue(MixerParameter::Main, LevelToDecibels(static_cast<float>(level)));
}

void MixerLevels::SetMusicVolume(float level) {
    SetMixerValue(MixerParameter::Music, LevelToDecibels(level));
}

void MixerLevels::SetEffectsVolume(float level) {
    SetMixerValue(MixerParameter::Effects, LevelToDecibels(level));
}

float MixerLevels::GetMixerValue(MixerParameter parameter) const {
    return mixer->GetFloat(kParameterNames.at(static_cast<std::size_t>(parameter)));
}

void MixerLevels::SetMixerValue(MixerParameter parameter, float decibels) {
    mixer->SetFloat(kParameterNames.at(static_cast<std::size_t>(parameter)), decibels);
}

void MixerLevels::ApplyPauseFade(bool muted, float unscaledDeltaTime) {
    for (std::size_t index = 0; index < kPauseFaded.size(); ++index) {
        const float target = muted ? kMutedLevel : normalLevels[index];
        const float current = GetMixerValue(kPauseFaded[index]);
        const float rate = target - current < -kFadeTolerance ? kFadeDownRate : kFadeUpRate;
        SetMixerValue(kPauseFaded[index], Mathf::Lerp(current, target, rate * unscaledDeltaTime));
    }
}

void MixerLevels::SetSnapshotBlend(float highlight) {
    mixer->BlendSnapshots({{snapshotA, 1 - highlight}, {snapshotB, highlight}});
}

} // namespace sitework
