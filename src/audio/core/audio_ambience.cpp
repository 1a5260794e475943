// The audio manager's ambience: the two loops crossfaded by the cell the streaming focus is in and by day and
// night, the wind that rises over the site, the rain of the weather and the showroom's own sound.
#include "audio/ambience/ambient_sound_zone.h"
#include "audio/core/audio_manager.h"
#include "audio/core/audio_source_handle.h"
#include "camera_input/camera/game_camera_controller.h"
#include "engine_api/audio/audio_clip.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/engine_static.h"

#include <optional>

namespace sitework {

namespace {
/// Below this the camera hears the site close by; above the ground fade height it hears nothing of it.
constexpr float kGroundFullHeight = 20;
constexpr float kWindShare = 0.5f;
/// Wind strengths below this blow too softly to be heard over the site.
constexpr float kAudibleWind = 0.35f;

std::string ClipPath(const std::string& name) {
    return std::string(AudioManager::kAmbienceFolder) + name;
}

bool ClipExists(const std::string& name) {
    return !name.empty() && Resources::FindFile(ClipPath(name) + ".wav").has_value();
}

/// None outside the game, where nobody hears the world.
std::optional<float> CameraHeight() {
    if (!GameCameraController::Instance()) {
        return std::nullopt;
    }
    // The game's camera is switched off when the game is left: its world is not heard behind the slot screen.
    const Ref<Camera> camera = GameCameraController::GetCamera();
    return camera && camera->IsEnabled() ? std::optional(camera->GetTransform().Position().y) : std::nullopt;
}

EngineStatic<AudioManager::WeatherSource> weather;
EngineStatic<Delegate<int()>> nearCharacters;
/// Heights above the reference at which the people sound at half their level, and fully.
constexpr float kCharactersFar = 20;
constexpr float kCharactersClose = 3;

void Play(const Ref<AudioSourceHandle>& handle, float volume) {
    if (handle) {
        handle->SetVolume(volume);
        handle->Refresh();
    }
}
} // namespace

void AudioManager::SetAmbienceClips(const std::string& dayName, const std::string& nightName) {
    if (ClipExists(dayName)) {
        dayAmbienceName = dayName;
    }
    if (ClipExists(nightName)) {
        nightAmbienceName = nightName;
    }
    const std::string wanted = WantedAmbience();
    if (wanted != ambienceClipName && !wanted.empty()) {
        if (std::shared_ptr<AudioClip> clip = Resources::Load<AudioClip>(ClipPath(wanted))) {
            SwapAmbience(std::move(clip), wanted);
        }
    }
}

void AudioManager::SetWeatherSource(WeatherSource source) {
    *weather = std::move(source);
}

void AudioManager::SetCharacterSource(Delegate<int()> source) {
    *nearCharacters = std::move(source);
}

int AudioManager::CurrentDayPhase() {
    return weather->dayPhase ? weather->dayPhase() : 1;
}

std::string AudioManager::WantedAmbience() const {
    return CurrentDayPhase() == 1 ? dayAmbienceName : nightAmbienceName;
}

void AudioManager::SwapAmbience(std::shared_ptr<AudioClip> clip, const std::string& name) {
    std::swap(currentAmbience, previousAmbience);
    crossfadePosition = 1 - crossfadePosition;
    ambienceClipName = name;
    if (currentAmbience) {
        currentAmbience->SetClip(std::move(clip));
    }
}

void AudioManager::OnDayPhaseChanged(int phase) {
    SetAmbienceClips(dayAmbienceName, nightAmbienceName);
    const std::vector<Ref<IAmbientSoundZone>> listed = zones;
    for (const Ref<IAmbientSoundZone>& zone : listed) {
        if (auto* ambient = dynamic_cast<AmbientSoundZone*>(zone.Get())) {
            ambient->OnDayPhaseChanged(phase);
        }
    }
}

void AudioManager::UpdateAmbience(bool showroomOpen, float du) {
    showroomFade = Mathf::Lerp(showroomFade, showroomOpen ? 1.0f : 0.0f, du);
    const std::optional<float> camera = CameraHeight();
    const float h = camera.value_or(0) - referenceHeight;
    const float gusts = weather->wind ? Mathf::InverseLerp(kAudibleWind, 1, weather->wind()) : 0.0f;
    const float windTarget = kWindShare * std::max(Mathf::InverseLerp(windMinHeight, windMaxHeight, h), gusts);
    const float groundTarget = Mathf::InverseLerp(groundFadeHeight, kGroundFullHeight, h);
    windLevel = Mathf::Lerp(windLevel, camera ? windTarget : 0.0f, du);
    groundLevel = Mathf::Lerp(groundLevel, camera ? groundTarget : 0.0f, du);
    crossfadePosition = std::max(std::min(crossfadePosition + crossfadeSpeed * du, 1.0f), 0.0f);
    const float p = crossfadePosition;
    ambienceWeights = {1 - (p - 1) * (p - 1), 1 - p * p};
    groundLevel *= 1 - showroomFade;
    Play(currentAmbience, groundLevel * ambienceVolume * ambienceWeights[0]);
    Play(previousAmbience, groundLevel * ambienceVolume * ambienceWeights[1]);
    const float near = Mathf::InverseLerp(kCharactersFar, kCharactersClose, h);
    const int characters = *nearCharacters ? (*nearCharacters)() : 0;
    characterLevel = characterCountFull > 0
                         ? std::min(std::max(static_cast<float>(characters) / characterCountFull, 0.0f), 1.0f)
                         : 0.0f;
    Play(characterSource, characterLevel * (0.5f + 0.5f * near) * groundLevel * ambienceVolume);
    windLevel *= 1 - showroomFade;
    Play(windSource, windLevel * ambienceVolume);
    const float rain = weather->rain ? Mathf::Clamp01(weather->rain()) : 0.0f;
    rainLevel = Mathf::Lerp(rainLevel, rain * groundLevel, du);
    Play(rainSource, rainLevel * ambienceVolume);
    Play(showroomSource, showroomFade * ambienceVolume);
}

} // namespace sitework
