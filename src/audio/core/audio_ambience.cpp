// The audio manager's ambience: the two loops crossfaded by the cell the streaming focus is in and by day and
// night, the wind that rises over the site, the rain of the weather and the showroom's own sound.
#include "audio/ambience/ambient_sound_zone.h"
#include "audio/core/audio_manager.h"
#include "audio/core/audio_source_handle.h"
#include "camera_input/camera/game_camera_controller.h"
#include "data/config/game_flags.h"
#include "engine_api/audio/audio_clip.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/resources.h"
#include "world/environment/environment_controller.h"
#include "world/streaming/asset_streamer.h"
#include "world/streaming/world_tile_asset.h"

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
    const Ref<Camera> camera = GameCameraController::GetCamera();
    return camera ? std::optional(camera->GetTransform().Position().y) : std::nullopt;
}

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

std::string AudioManager::WantedAmbience() const {
    const Ref<EnvironmentController> environment = EnvironmentController::Instance();
    const bool day = !environment || environment->GetDayPhase() == DayPhase::Day;
    return day ? dayAmbienceName : nightAmbienceName;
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

void AudioManager::WatchDayPhase(bool on) {
    if (watchedEnvironment) {
        watchedEnvironment->RemoveDayPhaseListener({this, &AudioManager::OnDayPhaseChanged});
    }
    watchedEnvironment = on ? EnvironmentController::Instance() : Ref<EnvironmentController>();
    if (watchedEnvironment) {
        watchedEnvironment->AddDayPhaseListener({this, &AudioManager::OnDayPhaseChanged});
    }
}

void AudioManager::LoadCellAmbience(int x, int y) {
    const std::string path = AssetStreamer::ContentPath({x, y});
    if (!Resources::FindFile(path + ".cell")) {
        return;
    }
    std::shared_ptr<WorldTileAsset> cell = Resources::Load<WorldTileAsset>(path);
    if (cell && cell->GetAmbience()) {
        SetAmbienceClips(cell->GetAmbience()->day, cell->GetAmbience()->night);
    }
}

void AudioManager::UpdateAmbience(bool showroomOpen, float du) {
    // The environment of the game scene comes and goes with the game: the day phase is watched while there is one.
    if (GameFlags::IsInGame() && watchedEnvironment != EnvironmentController::Instance()) {
        WatchDayPhase(true);
    }
    showroomFade = Mathf::Lerp(showroomFade, showroomOpen ? 1.0f : 0.0f, du);
    const std::optional<float> camera = CameraHeight();
    const float h = camera.value_or(0) - referenceHeight;
    const Ref<EnvironmentController> environment = EnvironmentController::Instance();
    const float gusts = environment ? Mathf::InverseLerp(kAudibleWind, 1, environment->GetWind().value) : 0.0f;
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
    windLevel *= 1 - showroomFade;
    Play(windSource, windLevel * ambienceVolume);
    const float rain = environment ? Mathf::Clamp01(environment->GetRain()) : 0.0f;
    rainLevel = Mathf::Lerp(rainLevel, rain * groundLevel, du);
    Play(rainSource, rainLevel * ambienceVolume);
    Play(showroomSource, showroomFade * ambienceVolume);
}

} // namespace sitework
