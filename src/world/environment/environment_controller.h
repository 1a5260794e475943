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
#include "foundation/core/manager.h"
#include "world/area_textures/area_baker.h"
#include "world/environment/color_grading.h"
#include "world/environment/drifting_object_spawner.h"
#include "world/environment/environment_reflections.h"
#include "world/environment/machine_world_service.h"
#include "world/environment/pooled_props.h"
#include "world/environment/stage_celebration.h"
#include "world/environment/time_of_day_keyframe.h"
#include "world/environment/weather_cycle.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {

class Light;
class LightHalo;
class Material;
class SplineConvoy;
class Texture2D;
class Transform;
class WeatherEffects;
struct InGameChangedArgs;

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
    bool IsRealtimeReflectionOn() const { return reflections.IsRealtimeOn(); }

    // The clock.
    float GetTimeOfDay() const { return timeOfDay; }
    /// For the load: no clamping; the day turns at once, and the night that it may enter does not count for the night
    /// drive.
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
    /// The map is a plan of the town, read at any hour: while it is up the town wears the look of `mapDaylight`,
    /// and the hour's own look comes back with the first frame after it.
    void ApplyMapLook() { ApplyTimeOfDay(mapDaylight); }
    static void Desaturate(Color& color, float amount);

    // The weather. The save keeps the index, the blend and the countdown beside the time of day.
    std::int32_t GetWeatherIndex() const { return weather.GetIndex(); }
    float GetWeatherBlend() const { return weather.GetBlend(); }
    float GetTimeToNextWeather() const { return weather.GetTimeToNext(); }
    void SetWeather(std::int32_t index, float blend, float timeToNext) {
        weather.Restore(index, blend, timeToNext, daySpeed, normalDaySpeed, *this);
    }
    const WindSystem& GetWind() const { return weather.Wind(); }
    /// The wind that blows now; still air while there is no environment.
    static Vector3 CurrentWind();
    float GetFog() const { return weather.Fog().value; }
    float GetClouds() const { return weather.Clouds().value; }
    float GetWetness() const { return weather.Rain().level; }
    float GetRain() const { return weather.Rain().value; }
    const Ref<WeatherEffects>& GetWeatherEffects() const { return weatherEffects; }
    DriftingObjectSpawner* GetDebris() const { return debris.get(); }

    // Day and night, props and window lights.
    void ApplyDayPhase();
    /// A listener is called with the new phase (1 day, 2 night) at every change. Adding one twice keeps one.
    void AddDayPhaseListener(DayPhaseListener listener);
    void RemoveDayPhaseListener(const DayPhaseListener& listener);
    /// The pooled props of the world cells and of owners; a new one shows its lamps if it is night.
    PooledProps& Props() { return props; }
    bool IsNight() const { return !IsDaylight(daylight); }
    void RollWindowLights();
    std::int32_t GetWindowLightCode() const { return windowLightCode; }

    /// The colour grade of the hour, the showroom's lookup and the screen fade.
    ColorGrading& Grading() { return grading; }
    /// Loads the other look's colour lookup (the showroom's) or the normal one, and grades the picture with it.
    static void SetColorLookupVariant(bool alternative);

    /// Bakes the cell's shadows into its area texture again, one cell a frame once its picture is resident: for a job
    /// site whose content changed. A cell already queued is queued once.
    void QueueAreaBake(IntPoint cell) { baker.Queue(cell); }
    AreaBaker& Baker() { return baker; }
    /// The live reflection cube round the machine in play, and the showroom's fixed cube.
    EnvironmentReflections& Reflections() { return reflections; }

    // The celebrations.
    /// Twelve rockets over the position while the clock runs fast to midnight and holds there; nothing while one runs.
    void PlayStageCelebration(Vector3 position, float seconds);
    /// The clock eases from fast back to normal speed.
    void PlayTimeEase();
    bool IsCelebrating() const { return celebration.IsRunning(); }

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
    /// The town's convoy drives again in the game that starts; the clock stands until the player has the machine.
    Routine OnPrepare() override;
    /// Out of the game the sky, the weather, its particles, the chimneys' smoke and the convoy stand still, the
    /// convoy falls silent, a celebration's fireworks end, with the clock's run to midnight under them, and so does a
    /// move to a time of day.
    Routine Deactivate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Writes the hour and the weather into each save while it lives.
    Subscription saveCopy;
    /// Reloads the area textures when the detail setting changes their size.
    Subscription areaDetail;
    int areaTextureSize = 0;
    ColorGrading grading;
    EnvironmentReflections reflections;
    PooledProps props;
    StageCelebration celebration;
    AreaBaker baker;
    /// The machines' way to the ground, the reflections and the highlight view, while the environment lives.
    std::unique_ptr<MachineWorldService> machineWorld;

    Routine Enable();
    Routine Shutdown();
    Routine MoveTimeRoutine(float target);
    Routine NightSkipRoutine(float hold);
    /// Starts a run of the clock that a Leave ends: a move to a time of day or a celebration's run to midnight.
    void StartClockRun(Routine run);
    /// Ends the runs of the clock that still go on and leaves the clock at its normal speed.
    void EndClockRuns();
    Routine TimeEaseRoutine();
    /// Eases the clock from fast to normal speed in unscaled time, `rate` of the way each second.
    Routine EaseToNormalSpeed(float rate);
    void OnInGameChanged(const InGameChangedArgs& args);
    /// Holds the weather's particles and the effect props' where they stand, or lets them go on.
    void PauseParticles(bool paused);
    void UpdateWindState(float dt);
    std::vector<BakeLamp> BakeLamps() const;
    void UpdateSkyLayers(float dt);
    void SetGlobals(float dt);
    /// The sky material's colours, its sun direction and its horizon, from the blended look.
    void PaintSky(const TimeOfDayKeyframe& look);
    void ApplyToRenderer(const TimeOfDayKeyframe& look, const Color& light, const Color& fog);

    // The look.
    float lightStrengthScale = 1.0f;
    Color32 ambientColor{127, 127, 127, 255};
    bool fogEnabled = false;
    Color32 fogColor{127, 127, 127, 255};
    float fogDensity = 0.001f;
    float fogDensityFar = 0.001f;
    float fogDensityOffset = 0.002f;
    float fogDistance = 300;
    bool globalScaleEnabled = true;
    float globalScale = 1.0f;
    float viewParamsX = 350;
    float viewParamsYBase = 0.5f;
    Vector4 viewParams;
    Ref<Light> sunLight;

    // The weather.
    Ref<WeatherEffects> weatherEffects;
    /// What the wind blows about the town: a prefab with a `DebrisPiece`, of which the spawner keeps a few.
    Ref<GameObject> debrisPrefab;
    std::unique_ptr<DriftingObjectSpawner> debris;
    WeatherCycle weather;
    Vector4 windState{1, 0, 0, 0};

    Vector4 skyParams{1, 1, 1, 1};
    std::shared_ptr<Texture2D> whiteTexture;
    std::shared_ptr<Material> skyMaterial;
    std::vector<TimeOfDayKeyframe> timeOfDayKeyframes;
    Color overcastFogTint{0.55f, 0.58f, 0.62f, 1};
    Color overcastDayColor{0.58f, 0.6f, 0.63f, 1};
    Color overcastNightColor{0.08f, 0.09f, 0.11f, 1};
    Color overcastHorizonTint{0.6f, 0.62f, 0.66f, 1};
    Color showroomAmbientColor{0.5f, 0.5f, 0.5f, 1};
    /// The daylight value whose look the map view shows, noon by default.
    float mapDaylight = 0.5f;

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
    /// The moves to a time of day and the celebrations' runs to midnight that may still go on; neither has a guard,
    /// so there can be more than one.
    std::vector<Coroutine> clockRuns;
    bool clockRunning = true;
    /// A move to a time of day runs the clock even while it is stopped.
    bool timeMoving = false;

    // Day and night.
    std::vector<DayPhaseListener> lightSources;
    /// The prime factors of the lit-window code; only the first five are rolled.
    std::array<std::int32_t, 9> windowLightFactors{2, 3, 5, 7, 11, 13, 17, 19, 23};
    AnimationCurve windowLightCountCurve;
    float windowLightTimer = 0;
    bool windowLightsEnabled = true;

    std::vector<PropertyId> skyPropertyIds;
};

} // namespace sitework
