// The controller's set-up, its reset on every enable, its shutdown, and the colour lookup made from a strip.
#include "audio/core/audio_manager.h"
#include "audio/core/music_player.h"
#include "career/profile/game_state_data.h"
#include "career/save/save_file_store.h"
#include "data/config/game_flags.h"
#include "data/config/game_settings.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/random.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/light.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/pixel_texture.h"
#include "engine_api/rendering/render_settings.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/game_state_events.h"
#include "world/environment/environment_controller.h"
#include "world/halos/light_halo.h"
#include "world/highlight/highlight_view.h"
#include "world/shading/shader_ids.h"
#include "world/weather/area_influence.h"
#include "world/weather/weather_effects.h"

#include <functional>

namespace sitework {

namespace {
constexpr int kLookupSide = 32;
constexpr float kSunShadowBias = 0.1f;

/// The shader ids are named once for the whole game.
void EnsureShaderIds() {
    static bool named = false;
    if (!named) {
        named = true;
        [[maybe_unused]] const ShaderIds ids;
        ShaderIds::CreateKeywords();
    }
}
} // namespace

void EnvironmentController::Awake() {
    Manager::Awake();
    MusicPlayer::SetSunSource({this, [this]() -> std::optional<float> { return sunHeight; }});
    AudioManager::SetWeatherSource({.dayPhase = {this, [this] { return static_cast<int>(GetDayPhase()); }},
                                    .wind = {this, [this] { return wind.value; }},
                                    .rain = {this, [this] { return rain.value; }}});
}

Routine EnvironmentController::OnInitialize() {
    Shader::WarmupAllShaders();
    EnsureShaderIds();
    cloudLayerMatrixIds = {Shader::PropertyToID("_CloudLayerA"), Shader::PropertyToID("_CloudLayerB"),
                           Shader::PropertyToID("_CloudLayerC")};
    cloudAmountId = Shader::PropertyToID("_CloudAmount");
    cloudLayerMatrixDId = Shader::PropertyToID("_CloudLayerD");
    windowLightCodeId = Shader::PropertyToID("_WindowLightCode");
    skyPropertyIds = {Shader::PropertyToID("_SkyZenith"),    Shader::PropertyToID("_SkyBounce"),
                      Shader::PropertyToID("_SkySunGlow"),   Shader::PropertyToID("_SunDirection"),
                      Shader::PropertyToID("_SkyFalloff"),   Shader::PropertyToID("_SkyBrightness"),
                      Shader::PropertyToID("_HorizonColor"), Shader::PropertyToID("_HorizonGlow")};

    // The engine keeps no volume textures among its files: each lookup is made from a strip, the scene's own or
    // that of a grade of the day.
    gradeLookups.clear();
    for (const ColorGrade& grade : colorGrades) {
        gradeLookups.push_back(CreateColorLookupTexture(grade.BakeStrip().get()));
    }
    if (colorLookupStrip || gradeLookups.empty()) {
        colorLookupTexture = CreateColorLookupTexture(colorLookupStrip.get());
    } else {
        colorLookupTexture = gradeLookups.front();
    }
    Shader::Globals().SetTexture(ShaderIds::colorLookup3DId, colorLookupTexture);
    if (postEffects) {
        RenderSettings::Current().postEffects = postEffects;
        ApplyColorGrade(daylight);
    }

    whiteTexture = std::make_shared<Texture2D>(1, 1);
    whiteTexture->SetWrapMode(TextureWrapMode::Clamp);
    const Color32 white{255, 255, 255, 255};
    whiteTexture->SetPixels32(std::span(&white, 1));
    whiteTexture->Apply();
    Shader::Globals().SetTexture(ShaderIds::projectorTextureId, whiteTexture);
    Shader::Globals().SetMatrix(ShaderIds::projectorMatrixAId, Matrix4x4::Identity());
    Shader::Globals().SetMatrix(ShaderIds::projectorMatrixBId, Matrix4x4::Identity());

    CreateReflectionProbe();
    CreateAreaTextures();
    areaTextureSize = GetAreaTextureSize();
    areaDetail = GameSettings::Subscribe([this](GraphicsSetting setting) {
        if (setting == GraphicsSetting::HighQualityEnvironment && GetAreaTextureSize() != areaTextureSize) {
            areaTextureSize = GetAreaTextureSize();
            ReloadAreaTextures();
        }
    });
    sunLight->SetShadowBias(kSunShadowBias);
    RenderSettings::Current().sky = skyMaterial;
    if (sunHalo) {
        sunDisc = &sunHalo->GetTransform();
        sunHaloIntensity = sunHalo->GetIntensity();
    }

    if (weatherEffects) {
        weatherEffects->Init(GetComponentsInChildren<AreaInfluence>(true));
    }
    if (debrisPrefab && !debris) {
        debris =
            std::make_unique<DriftingObjectSpawner>(debrisPrefab, &GetTransform(), &EnvironmentController::CurrentWind);
    }

    // The scene's day speed is the normal one; the weather's pauses count in it.
    normalDaySpeed = daySpeed;
    lightSources.clear();
    if (const Ref<AudioManager> audio = AudioManager::Instance()) {
        AddDayPhaseListener({audio.Get(), &AudioManager::OnDayPhaseChanged});
    }
    ClearWeatherPreset();
    wind.SetPreset(nullptr);
    fog.SetPreset(nullptr);
    rain.SetPreset(nullptr);
    clouds.SetPreset(nullptr);
    timeToNextWeather = Random::Range(minWeatherPause * normalDaySpeed, maxWeatherPause * normalDaySpeed);
    // The hour and the weather go into every save, so that a load finds the same sky.
    saveCopy = SaveFileStore::Events().copyEnvironment.Subscribe([this](GameStateData& stored) {
        stored.timeOfDay = GetTimeOfDay();
        stored.weatherIndex = GetWeatherIndex();
        stored.weatherBlend = GetWeatherBlend();
        stored.timeToNextWeather = GetTimeToNextWeather();
    });
    co_await NextFrame();
}

void EnvironmentController::OnEnable() {
    EnsureShaderIds();
    if (const Ref<HighlightView> highlight = HighlightView::Instance()) {
        highlight->ResetLayers();
    }
    Shader::Globals().SetFloat(ShaderIds::nightId, IsDaylight(daylight) ? 0.0f : 1.0f);
    // The scene starts the screen covered, and the game's load uncovers it.
    fadeAlpha = fadeActive ? 1.0f : 0.0f;
    if (postEffects) {
        RenderSettings::Current().postEffects = postEffects;
        postEffects->SetColor(ShaderIds::fadeColorId, {fadeColor.r, fadeColor.g, fadeColor.b, fadeAlpha});
    }
    ready = false;
    AddUpdate({this, &EnvironmentController::UpdateFrame});
    // The ambience swaps to the night's loops, and the zones hear the daybreak.
    if (const Ref<AudioManager> audio = AudioManager::Instance()) {
        AddDayPhaseListener({audio.Get(), &AudioManager::OnDayPhaseChanged});
    }
    EventChannelRegistry::InGameChanged += {this, &EnvironmentController::OnInGameChanged};
    nightWithoutLights = false;
    skipNextNightCheck = false;
    sunLightOverride = false;
}

void EnvironmentController::OnDisable() {
    std::vector<IntPoint> cells;
    for (const auto& [cell, set] : cellProps) {
        cells.push_back(cell);
    }
    for (const IntPoint cell : cells) {
        DespawnCellProps(cell);
    }
    std::vector<const Object*> owners;
    for (const auto& [owner, set] : ownerProps) {
        owners.push_back(owner);
    }
    for (const Object* owner : owners) {
        DespawnPooledProps(*owner);
    }
    cellProps.clear();
    ownerProps.clear();
    culledProps.clear();
    culledPropCursor = 0;
    RemoveUpdate({this, &EnvironmentController::UpdateFrame});
    EventChannelRegistry::InGameChanged -= {this, &EnvironmentController::OnInGameChanged};
    lightSources.clear();
    celebrationRoutine.Stop();
    celebrationRoutine = {};
    // The menus draw their picture as it is.
    if (RenderSettings::Current().postEffects == postEffects) {
        RenderSettings::Current().postEffects = nullptr;
    }
}

void EnvironmentController::OnInGameChanged(const InGameChangedArgs& args) {
    if (args.inGame && windowLightsEnabled) {
        RollWindowLights();
    }
    // A game that starts or comes back sees its site again in every face.
    if (args.inGame && IsRealtimeReflectionOn()) {
        reflectionsWereEnabled = true;
        StartReflectionRefresh();
    }
}

std::shared_ptr<Texture3D> EnvironmentController::CreateColorLookupTexture(const Texture2D* strip) {
    constexpr int side = kLookupSide;
    if (!strip || strip->Width() != side * side || strip->Height() != side) {
        Log::Warning("the colour lookup strip is missing or not {} x {}; the picture stays ungraded", side * side,
                     side);
        return nullptr;
    }
    const std::vector<Color32>& source = strip->GetPixels32();
    std::vector<Color32> volume(source.size());
    for (int b = 0; b < side; ++b) {
        for (int g = 0; g < side; ++g) {
            for (int r = 0; r < side; ++r) {
                volume[static_cast<std::size_t>(r + side * g + side * side * b)] =
                    source[static_cast<std::size_t>(r + side * b + side * side * g)];
            }
        }
    }
    auto texture = std::make_shared<Texture3D>(side, side, side, TextureFormat::RGB24, false);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->SetPixels32(volume);
    texture->Apply();
    texture->SetName(std::to_string(std::hash<const Texture2D*>{}(strip)));
    return texture;
}

} // namespace sitework
