// The controller's set-up, its reset on every enable, its shutdown, and the colour lookup made from a strip.
#include "audio/core/audio_manager.h"
#include "audio/core/music_player.h"
#include "career/profile/game_state_data.h"
#include "career/save/save_file_store.h"
#include "data/config/game_flags.h"
#include "data/config/game_settings.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/objects/transform.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/rendering/light.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/pixel_texture.h"
#include "engine_api/rendering/render_settings.h"
#include "engine_api/rendering/shader.h"
#include "engine_api/rendering/texture2d.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/game_state_events.h"
#include "world/area_textures/area_textures.h"
#include "world/environment/environment_controller.h"
#include "world/environment/spline_convoy.h"
#include "world/halos/light_halo.h"
#include "world/highlight/highlight_view.h"
#include "world/shading/shader_ids.h"
#include "world/weather/area_influence.h"
#include "world/weather/weather_effects.h"

#include <functional>

namespace sitework {

namespace {
// Ties the environment controller into the game and takes it out again. Awake hands out sources
// that read live values, OnInitialize builds the long-lived resources and the save hook, and
// OnEnable and OnDisable add and remove the frame update, the event handler and the listeners.
// OnPrepare and Deactivate start and halt the moving scenery around a game. Listeners and shader
// ids are set up on more than one of these paths, so those steps have to bear being repeated.
constexpr float kSunShadowBias = 0.1f;

/// The shader ids are named once for the whole game.
void EnsureShaderIds() {
    // OnInitialize and OnEnable both call this, so whichever runs first does the naming and later
    // calls return without work.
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
    // Before any manager's set-up spawns the machines, which hand their pieces to the highlight view as they wake.
    machineWorld = std::make_unique<MachineWorldService>(reflections);
    celebration.Bind(*this, sunLight, weatherEffects);
    // The lambda reads sunHeight when the music asks for it, so the player follows the sun without
    // being told of changes.
    MusicPlayer::SetSunSource({this, [this]() -> std::optional<float> { return sunHeight; }});
    AudioManager::SetWeatherSource({.dayPhase = {this, [this] { return static_cast<int>(GetDayPhase()); }},
                                    .wind = {this, [this] { return weather.Wind().value; }},
                                    .rain = {this, [this] { return GetRain(); }}});
}

Routine EnvironmentController::OnInitialize() {
    Shader::WarmupAllShaders();
    EnsureShaderIds();
    cloudLayerMatrixIds = {Shader::PropertyToID("_CloudLayerA"), Shader::PropertyToID("_CloudLayerB"),
                           Shader::PropertyToID("_CloudLayerC")};
    cloudAmountId = Shader::PropertyToID("_CloudAmount");
    cloudLayerMatrixDId = Shader::PropertyToID("_CloudLayerD");
    windowLightCodeId = Shader::PropertyToID("windowLightCode");
    skyPropertyIds = {Shader::PropertyToID("_SkyZenith"),    Shader::PropertyToID("_SkyBounce"),
                      Shader::PropertyToID("_SkySunGlow"),   Shader::PropertyToID("_SunDirection"),
                      Shader::PropertyToID("_SkyFalloff"),   Shader::PropertyToID("_SkyBrightness"),
                      Shader::PropertyToID("_HorizonColor"), Shader::PropertyToID("_HorizonGlow")};

    grading.Create(daylight);

    // One white texel, clamped, gives the same white at every coordinate, so the projector globals
    // hold defined values from the start.
    whiteTexture = std::make_shared<Texture2D>(1, 1);
    whiteTexture->SetWrapMode(TextureWrapMode::Clamp);
    const Color32 white{255, 255, 255, 255};
    whiteTexture->SetPixels32(std::span(&white, 1));
    whiteTexture->Apply();
    Shader::Globals().SetTexture(ShaderIds::projectorTextureId, whiteTexture);
    Shader::Globals().SetMatrix(ShaderIds::projectorMatrixAId, Matrix4x4::Identity());
    Shader::Globals().SetMatrix(ShaderIds::projectorMatrixBId, Matrix4x4::Identity());

    // StartRefresh runs its routine on the host that is set here, so this must come before the
    // first game is entered with real-time reflections on.
    reflections.Create(*this);
    baker.Create(GetTransform(), sunLight);
    AreaTextures::Reset();
    areaTextureSize = AreaTextures::Size();
    areaDetail = GameSettings::Subscribe([this](GraphicsSetting setting) {
        // Other settings also arrive here. The size is compared as well, so textures are reloaded
        // only when the change really alters it.
        if (setting == GraphicsSetting::HighQualityEnvironment && AreaTextures::Size() != areaTextureSize) {
            areaTextureSize = AreaTextures::Size();
            AreaTextures::Reload();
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
    // The spawner gets the wind as a function, not a value, so it can ask for the current wind
    // whenever it needs it.
    if (debrisPrefab && !debris) {
        debris =
            std::make_unique<DriftingObjectSpawner>(debrisPrefab, &GetTransform(), &EnvironmentController::CurrentWind);
    }

    // The scene's day speed is the normal one; the weather's pauses count in it.
    normalDaySpeed = daySpeed;
    // Drops every listener registered so far, including those of other objects; only the audio
    // manager is put back here.
    lightSources.clear();
    if (const Ref<AudioManager> audio = AudioManager::Instance()) {
        AddDayPhaseListener({audio.Get(), &AudioManager::OnDayPhaseChanged});
    }
    // Has to follow the copy of daySpeed above, as it is given the normal speed.
    weather.Reset(normalDaySpeed);
    // The hour and the weather go into every save, so that a load finds the same sky.
    saveCopy = SaveFileStore::Events().copyEnvironment.Subscribe([this](GameStateData& stored) {
        stored.timeOfDay = GetTimeOfDay();
        stored.weatherIndex = GetWeatherIndex();
        stored.weatherBlend = GetWeatherBlend();
        stored.timeToNextWeather = GetTimeToNextWeather();
    });
    // Nothing above waits for a frame; this statement is what makes the function a coroutine.
    co_return;
}

void EnvironmentController::OnEnable() {
    EnsureShaderIds();
    if (const Ref<HighlightView> highlight = HighlightView::Instance()) {
        highlight->ResetLayers();
    }
    // Sets the shader value alone. Lamps and listeners are left to ApplyDayPhase, which writes the
    // same value at a change of phase.
    Shader::Globals().SetFloat(ShaderIds::nightId, IsDaylight(daylight) ? 0.0f : 1.0f);
    grading.Cover();
    ready = false;
    AddUpdate({this, &EnvironmentController::UpdateFrame});
    // The ambience swaps to the night's loops, and the zones hear the daybreak.
    if (const Ref<AudioManager> audio = AudioManager::Instance()) {
        // OnDisable empties the list, so each enable registers again. AddDayPhaseListener ignores
        // an equal entry, so the one from OnInitialize is not doubled.
        AddDayPhaseListener({audio.Get(), &AudioManager::OnDayPhaseChanged});
    }
    EventChannelRegistry::InGameChanged += {this, &EnvironmentController::OnInGameChanged};
    // Left true from an earlier run, this would make the next daybreak report a night driven
    // without lights. The skip flag below would likewise suppress the next nightfall's check.
    nightWithoutLights = false;
    skipNextNightCheck = false;
}

// Undoes what Deactivate did to the convoy and the particles; it leaves ready alone.
Routine EnvironmentController::OnPrepare() {
    if (convoy) {
        convoy->SetEnabled(true);
    }
    PauseParticles(false);
    co_return;
}

Routine EnvironmentController::Deactivate() {
    ready = false;
    if (convoy) {
        convoy->SetEnabled(false);
    }
    PauseParticles(true);
    // The fireworks and the clock run they started end together. With only the fireworks stopped,
    // NightSkipRoutine would go on setting daySpeed; EndClockRuns also restores the normal speed
    // and the wrap at midnight.
    celebration.Stop();
    EndClockRuns();
    co_return;
}

void EnvironmentController::PauseParticles(bool paused) {
    // The weather's dust, leaves and rain and the chimneys' smoke stand still behind the slot screen, as the sky does,
    // and go on from there in the next game.
    props.PauseEffects(paused);
    // Comes after the props' effects, so those are paused or resumed even in a scene without
    // weather effects.
    if (!weatherEffects) {
        return;
    }
    for (const Ref<ParticleSystem>& effect :
         {weatherEffects->effectA, weatherEffects->effectB, weatherEffects->effectC}) {
        if (!effect) {
            continue;
        }
        if (paused) {
            effect->Pause();
        } else {
            effect->Resume();
        }
    }
}

void EnvironmentController::OnDisable() {
    props.DespawnAll();
    // The delegate must name the same object and method as the one added in OnEnable, or the
    // update stays registered.
    RemoveUpdate({this, &EnvironmentController::UpdateFrame});
    EventChannelRegistry::InGameChanged -= {this, &EnvironmentController::OnInGameChanged};
    // Listeners of other objects go too, and OnEnable brings back only the audio manager's; the
    // others have to register again.
    lightSources.clear();
    celebration.Stop();
    grading.Release();
}

void EnvironmentController::OnInGameChanged(const InGameChangedArgs& args) {
    // Windows are rolled on entering a game, not on leaving it. At time of day 0.5 in daylight the
    // roll leaves the code at 1; at night it also multiplies in the night factor. The reflections
    // are told separately, so they refresh even with window lights off.
    if (args.inGame && windowLightsEnabled) {
        RollWindowLights();
    }
    if (args.inGame) {
        reflections.OnGameEntered();
    }
}

void EnvironmentController::SetColorLookupVariant(bool alternative) {
    // Goes through the instance, so a call while no controller exists changes nothing and is not
    // remembered for a later one.
    if (const Ref<EnvironmentController> environment = Instance()) {
        environment->grading.SetVariant(alternative, environment->daylight);
    }
}

} // namespace sitework
