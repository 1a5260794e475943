/// The one owner of how the site looks over time: the clock and its day phase, the weather presets and their four
/// channels, the time-of-day keyframes that colour the sun, the sky and the fog, the lamps and pooled props of the
/// world cells, and the window-light code of the buildings. Its per-frame work runs on its own update channel once
/// every manager is set up; the clock and the weather stand still until the game's load makes it ready.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/animation_curve.h"
#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"
#include "engine_api/math/vector4.h"
#include "engine_api/objects/delegate.h"
#include "engine_api/objects/subscription.h"
#include "engine_api/rendering/property_id.h"
#include "foundation/containers/int_point.h"
#include "foundation/core/manager.h"
#include "world/environment/color_grade.h"
#include "world/environment/drifting_object_spawner.h"
#include "world/environment/time_of_day_keyframe.h"
#include "world/weather/accumulating_weather_channel.h"
#include "world/weather/blend_weather_channel.h"
#include "world/weather/noise_weather_channel.h"
#include "world/weather/weather_preset.h"
#include "world/weather/wind_system.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace sitework {

class GameObject;
class Light;
class LightHalo;
class Camera;
class Material;
class RenderTexture;
class SplineConvoy;
class Texture;
class Texture2D;
class Texture2DArray;
class Texture3D;
class Transform;
class WeatherEffects;
class WorkerJob;
struct EffectPropRecord;
struct InGameChangedArgs;
struct PrefabPropRecord;

/// 1 by day, 2 by night. Day is a daylight value strictly between 0.1 and 0.9.
enum class DayPhase : std::int32_t { Day = 1, Night = 2 };

class EnvironmentController final : public Manager<EnvironmentController> {
public:
    using DayPhaseListener = Delegate<void(int)>;

    static void DescribeFields(FieldTable<EnvironmentController>& fields);

    static constexpr float kDayStart = 0.1f; ///< Daylight values at and below this are night,
    static constexpr float kDayEnd = 0.9f;   ///< and at and above this too.
    static bool IsDaylight(float daylight) { return daylight > kDayStart && daylight < kDayEnd; }
    /// Real-time reflections: the look allows them and the device's graphics settings ask for them.
    bool IsRealtimeReflectionOn() const;

    // The clock.
    float GetTimeOfDay() const { return timeOfDay; }
    /// For the load: no clamping, and the night that it may enter does not count for the night drive.
    void SetTimeOfDay(float time);
    bool IsReady() const { return ready; }
    void SetReady(bool value) { ready = value; }
    DayPhase GetDayPhase() const { return IsDaylight(daylight) ? DayPhase::Day : DayPhase::Night; }
    float GetDaylight() const { return daylight; }
    float GetSunHeight() const { return sunHeight; }
    float GetDaySpeed() const { return daySpeed; }
    /// Morning 0, noon 1, evening 3, midnight 4; any other value moves nothing.
    void SetTimeOfDayPreset(int preset, bool instant);
    /// Jumps, or runs the clock fast (through midnight if need be) until it reaches the target.
    void MoveTimeOfDay(bool instant, float target);
    /// A stopped clock keeps the time of day where it is; a move to a time still runs it. The weather goes on.
    bool IsClockRunning() const { return clockRunning; }
    void SetClockRunning(bool running) { clockRunning = running; }
    /// Brings the sun, the sky and the lamps to the clock at once, as after a jump of the time of day.
    void StartCoroutineTask();
    /// The vehicles that drive round the town; none in a scene without one.
    Ref<SplineConvoy> convoy;
    Ref<SplineConvoy> GetConvoy() const { return convoy; }
    Ref<Light> GetSunLight() const { return sunLight; }
    /// The map view draws the town without fog.
    void SetFogEnabled(bool on) { fogEnabled = on; }

    /// The frame's work, in its fixed order.
    void UpdateFrame();
    /// Blends the keyframes around `daylight` onto the sun, the sky, the fog and the ambient light.
    void ApplyTimeOfDay(float daylight);
    static void Desaturate(Color& color, float amount);

    // The weather. The save keeps the index, the blend and the countdown beside the time of day.
    std::int32_t GetWeatherIndex() const { return currentWeatherIndex; }
    float GetWeatherBlend() const;
    float GetTimeToNextWeather() const { return timeToNextWeather; }
    void SetWeather(std::int32_t index, float blend, float timeToNext);
    void StartWeatherPreset(std::int32_t index, float blend);
    void EndWeatherPreset();
    void StartRandomWeather();
    void ClearWeatherPreset();
    const WindSystem& GetWind() const { return wind; }
    /// The wind that blows now; still air while there is no environment.
    static Vector3 CurrentWind();
    float GetFog() const { return fog.value; }
    float GetClouds() const { return clouds.value; }
    float GetWetness() const { return rain.level; }
    float GetRain() const { return rain.value; }
    const Ref<WeatherEffects>& GetWeatherEffects() const { return weatherEffects; }
    DriftingObjectSpawner* GetDebris() const { return debris.get(); }

    // Day and night, props and window lights.
    void ApplyDayPhase();
    /// A listener is called with the new phase (1 day, 2 night) at every change. Adding one twice keeps one.
    void AddDayPhaseListener(DayPhaseListener listener);
    void RemoveDayPhaseListener(const DayPhaseListener& listener);
    void SpawnCellProps(IntPoint cell);
    void DespawnCellProps(IntPoint cell);
    void SpawnPooledProps(const Object& owner, const std::vector<PrefabPropRecord>* prefabRecords,
                          const std::vector<EffectPropRecord>* effectRecords);
    void DespawnPooledProps(const Object& owner);
    void RollWindowLights();
    std::int32_t GetWindowLightCode() const { return windowLightCode; }

    /// The 32 x 32 x 32 colour lookup from a strip of 32 slices side by side; none, with a warning, when it fails.
    static std::shared_ptr<Texture3D> CreateColorLookupTexture(const Texture2D* strip);
    /// The two lookups around the daylight value and the share of the second, on the post effects.
    void ApplyColorGrade(float daylight);
    /// The post effects' material: the colour grade, and the screen fade over it.
    const std::shared_ptr<Material>& GetPostEffects() const { return postEffects; }
    /// Loads the other look's colour lookup (the showroom's) or the normal one, and grades the picture with it.
    static void SetColorLookupVariant(bool alternative);
    const std::shared_ptr<Texture>& GetColorLookup() const { return colorLookupTexture; }
    /// The lookup made again from the scene's strip; a device without volume textures grades with the strip.
    static void RebuildColorLookup();

    // The reflections of paint, glass and wet ground: a small cube of the site round the machine in play.
    /// Renders one face (+X, -X, +Y, -Y, +Z, -Z) of the live cube from above the machine, in game only.
    void RenderReflectionFace(int face);
    /// All six faces, one a frame, as after a load or when reflections come on.
    void StartReflectionRefresh();
    /// 0: the live cube; 1: the fixed cube of the showroom, loaded once; any other index: none.
    std::shared_ptr<Texture> GetReflectionCubemap(int index);
    bool IsReflectionRefreshRunning() const { return reflectionRefreshRunning; }
    int GetReflectionFace() const { return reflectionFace; }
    float GetReflectionTimer() const { return reflectionTimer; }
    Vector3 GetReflectionMachinePosition() const { return reflectionMachinePosition; }
    /// Faces rendered since start-up, for the benchmark and the tests.
    int GetReflectionFacesRendered() const { return reflectionFacesRendered; }
    void SetReflectionsSuppressed(bool suppressed) { reflectionsSuppressed = suppressed; }
    /// The side of the area textures of the world cells: 512 at high detail, else 128.
    static int GetAreaTextureSize();

    // The area textures: each world cell's stored top-down picture (its baked shadows), loaded for the cells round
    // the grid's focus into the slices of one texture array that the ground's shader samples.
    /// The file of a cell among the streaming assets; the two sizes are separate sets.
    static std::string GetAreaFileName(int x, int z);
    static std::string GetAreaFileName(int x, int z, int size);
    static bool AreaFileExists(IntPoint cell);
    /// Starts the cell's load when it has a file; a resident or loading cell starts nothing.
    static void RequestAreaTexture(IntPoint cell);
    void LoadAreaTexture(IntPoint cell);
    /// Cancels the cell's load, if one runs, and frees its slice.
    static bool ReleaseAreaTexture(IntPoint cell);
    /// After a change of the detail setting: every cell again, at the new size, from the other set.
    void ReloadAreaTextures();
    /// Called once the cell's picture is in its slice; at once when it is there already. It stays registered.
    static void AddAreaReadyCallback(IntPoint cell, Action action);
    static void RemoveAreaReadyCallback(IntPoint cell, const Action& action);
    /// One neutral texel: what a cell without a picture shows.
    static std::shared_ptr<Texture> GetFallbackAreaTexture();
    static bool IsAreaLoadPending(IntPoint cell);
    static std::size_t PendingAreaLoadCount();
    static int AreaSliceOf(IntPoint cell);
    /// The slices of the resident cells, as the shaders sample them.
    static std::shared_ptr<Texture2DArray> GetAreaTextureArray();

    // The screen fade, the sun flash and the celebrations.
    /// Uncovers the screen over the seconds of unscaled time, when the scene starts it covered.
    Routine FadeIn(float seconds);
    /// For one frame the sun shines from the direction given: the flash of a rocket's burst.
    void FlashSun(Vector3 direction);
    /// A rocket's launch (first) or its burst, heard at the position.
    static void PlayCelebrationSound(bool first, Vector3 position);
    /// Twelve rockets over the position while the clock runs fast to midnight and holds there; nothing while one runs.
    void PlayStageCelebration(Vector3 position, float seconds);
    /// The clock eases from fast back to normal speed.
    void PlayTimeEase();
    bool IsCelebrating() const { return celebrationRoutine.IsRunning(); }
    bool IsFadeActive() const { return fadeActive; }
    float GetFadeDuration() const { return fadeDuration; }
    float GetFadeAlpha() const { return fadeAlpha; }

    /// Asked at nightfall whether the controlled machine drives with its main lights off; unset, none is.
    Delegate<bool()> machineLightsOffCheck;
    /// Told at daybreak when a whole night was driven so.
    Action nightDrivenWithoutLights;

    /// Whether the last night was driven with the machine's lights off. Cleared by every time move.
    static bool nightWithoutLights;
    static bool skipNextNightCheck;

protected:
    void Awake() override;
    Routine OnInitialize() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Writes the hour and the weather into each save while it lives.
    Subscription saveCopy;
    /// Reloads the area textures when the detail setting changes their size.
    Subscription areaDetail;
    int areaTextureSize = 0;
    struct PooledProp {
        Ref<GameObject> object;
        std::int32_t kind = 0;
    };
    struct PropEntry {
        std::int32_t kind = 0;
        Ref<GameObject> instance;
    };
    struct PropSet {
        std::vector<PooledProp> switchedProps; ///< Shown only at night: lamps.
        std::vector<PooledProp> steadyProps;
        std::vector<PropEntry> effectProps;
    };

    Routine Enable();
    Routine Shutdown();
    Routine MoveTimeRoutine(float target);
    Routine SunFlashRoutine(Vector3 direction);
    Routine FireworksRoutine(Vector3 position, float duration);
    Routine ReflectionRefreshRoutine();
    void OnAreaTextureLoaded(WorkerJob& job);
    void CreateAreaTextures();
    void UpdateReflections(float dt);
    void CreateReflectionProbe();
    std::optional<Vector3> ReflectionFocus() const;
    Routine NightSkipRoutine(float hold);
    Routine TimeEaseRoutine();
    void OnInGameChanged(const InGameChangedArgs& args);
    void UpdateWindState(float dt);
    void UpdateSkyLayers(float dt);
    void SetGlobals(float dt);
    void SpawnPrefabProps(PropSet& set, const std::vector<PrefabPropRecord>& records, bool keepHaloIntensity);
    void SpawnEffectProps(PropSet& set, const std::vector<EffectPropRecord>& records);
    void DespawnProps(PropSet& set);
    void CullNextProp();
    void ApplyToRenderer(const TimeOfDayKeyframe& look, const Color& light, const Color& horizon);

    // The look.
    float lightStrengthScale = 1.0f;
    Color32 ambientColor{127, 127, 127, 255};
    bool reflectionsEnabled = true;
    bool fogEnabled = false;
    Color32 fogColor{127, 127, 127, 255};
    float fogDensity = 0.001f;
    float fogDensityFar = 0.001f;
    float fogDensityOffset = 0.002f;
    float fogDistance = 300;
    bool globalScaleEnabled = true;
    float globalScale = 1.0f;
    std::shared_ptr<Texture2D> colorLookupStrip;
    std::shared_ptr<Texture> colorLookupTexture;
    /// The normal and the showroom's colour lookup strips, by resource path.
    std::string colorLookupPath;
    std::string colorLookupPathAlt;
    // The live reflection cube, and the camera that renders it a face at a time.
    /// The showroom's lookup grades the picture in place of the grades of the day.
    bool colorLookupVariant = false;
    bool reflectionsWereEnabled = false;
    int reflectionCubeSize = 128;
    std::shared_ptr<RenderTexture> reflectionCubemap;
    Ref<Camera> reflectionCamera;
    Vector3 reflectionRenderPosition;
    Vector3 reflectionMachinePosition;
    int reflectionFace = 0;
    float reflectionTimer = 0;
    bool reflectionRefreshRunning = false;
    bool reflectionsSuppressed = false;
    bool reflectionCubeShown = false;
    int reflectionFacesRendered = 0;
    std::string fixedCubemapPath;
    std::shared_ptr<Texture> fixedCubemap;
    /// A grade for each time of day, by daylight; their lookups are made once at start-up.
    std::vector<ColorGrade> colorGrades;
    std::vector<std::shared_ptr<Texture>> gradeLookups;
    std::shared_ptr<Material> postEffects;
    bool fadeActive = false;
    float fadeDuration = 2.0f;
    Color fadeColor{0, 0, 0, 1};
    /// How much the fade covers the screen now: the post effects' fade colour carries it.
    float fadeAlpha = 0;
    Color overrideLightColor{1, 0.95f, 0.85f, 1};
    Coroutine celebrationRoutine;
    std::vector<Ref<GameObject>> fireworks;
    std::array<Color, 2> fireworkColorsA{Color{1, 0.3f, 0.2f, 1}, Color{1, 0.8f, 0.2f, 1}};
    std::array<Color, 2> fireworkColorsB{Color{0.3f, 0.6f, 1, 1}, Color{0.6f, 1, 0.5f, 1}};
    float viewParamsX = 350;
    float viewParamsYBase = 0.5f;
    Vector4 viewParams;
    Ref<Light> sunLight;
    Ref<Transform> propParent;

    // The weather.
    Ref<WeatherEffects> weatherEffects;
    /// What the wind blows about the town: a prefab with a `DebrisPiece`, of which the spawner keeps a few.
    Ref<GameObject> debrisPrefab;
    std::unique_ptr<DriftingObjectSpawner> debris;
    WindSystem wind;
    BlendWeatherChannel fog;
    AccumulatingWeatherChannel rain;
    NoiseWeatherChannel clouds;
    Vector4 windState{1, 0, 0, 0};
    std::vector<WeatherPreset> weatherPresets;
    WeatherPreset* currentWeatherPreset = nullptr;
    std::int32_t currentWeatherIndex = -1;
    float timeToNextWeather = 0; ///< Days of environment time.
    float minWeatherPause = 600; ///< Seconds at normal day speed.
    float maxWeatherPause = 1800;

    Vector4 skyParams{1, 1, 1, 1};
    std::shared_ptr<Texture2D> whiteTexture;
    std::shared_ptr<Material> skyMaterial;
    std::vector<TimeOfDayKeyframe> timeOfDayKeyframes;
    Color overcastFogTint{0.55f, 0.58f, 0.62f, 1};
    Color overcastDayColor{0.58f, 0.6f, 0.63f, 1};
    Color overcastNightColor{0.08f, 0.09f, 0.11f, 1};
    Color overcastHorizonTint{0.6f, 0.62f, 0.66f, 1};
    Color showroomAmbientColor{0.5f, 0.5f, 0.5f, 1};

    // The clock.
    bool ready = false;
    AnimationCurve daylightCurve;
    float daylight = 0.5f;
    float clearFogDensity = 0.001f;
    float fullFogDensity = 0.025f;
    float timeOfDay = 0.35f;   ///< 0 midnight, 0.5 noon, up to 1.
    float daySpeed = 0.05f;    ///< Days of environment time per second.
    float elapsedDays = 6.37f; ///< Environment time; never wraps.
    float normalDaySpeed = 0.0006f;
    float fastDaySpeed = 0.2f;
    float lightStrength = 1.0f;
    float sunHeight = 1.0f;
    std::int32_t dayPhase = static_cast<std::int32_t>(DayPhase::Day);
    Ref<Transform> sunDisc;
    float sunDiscDistance = 1000;
    /// The sun's glow and flare; its object is the sun disc, and its intensity follows the light's strength.
    Ref<LightHalo> sunHalo;
    float sunHaloIntensity = 1;
    /// The four sky layers' rotations in degrees; only some angles turn, the rest keep their content values.
    std::array<Vector3, 4> cloudLayerAngles{};
    std::array<PropertyId, 3> cloudLayerMatrixIds;
    PropertyId cloudAmountId;
    PropertyId cloudLayerMatrixDId;
    PropertyId windowLightCodeId;
    std::int32_t windowLightCode = 1;
    bool holdTimeOfDayWrap = false;
    bool clockRunning = true;
    /// A move to a time of day runs the clock even while it is stopped.
    bool timeMoving = false;

    // Day and night.
    std::vector<DayPhaseListener> lightSources;
    std::unordered_map<IntPoint, PropSet> cellProps;
    std::vector<PropEntry> culledProps;
    std::int32_t culledPropCursor = 0;
    std::unordered_map<const Object*, PropSet> ownerProps;
    /// The prime factors of the lit-window code; only the first five are rolled.
    std::array<std::int32_t, 9> windowLightFactors{2, 3, 5, 7, 11, 13, 17, 19, 23};
    AnimationCurve windowLightCountCurve;
    float windowLightTimer = 0;
    bool windowLightsEnabled = true;
    bool sunLightOverride = false;

    std::vector<PropertyId> skyPropertyIds;
};

} // namespace sitework
