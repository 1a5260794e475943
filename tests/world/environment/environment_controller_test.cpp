/*
 * Runs an environment controller, built from a short text prefab, through its clock, day phases,
 * sky colours, screen fade, weather, saving and the lamps and smoke of world cells, and checks the
 * colour lookup strips by themselves. Start spawns the controller with its clock held. A test then
 * sets the hour, runs a frame so that the phase and the props follow, and calls SetReady when time
 * itself should pass. Cell props come from pools, so the idle counts show whether DespawnCell gave
 * back what SpawnCell took. Thirty frames make one second.
 */
#include "career/profile/game_state_data.h"
#include "career/save/save_file_store.h"
#include "data/config/game_flags.h"
#include "data/config/game_settings.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/rendering/light.h"
#include "engine_api/rendering/pixel_texture.h"
#include "engine_api/rendering/render_settings.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/resources.h"
#include "foundation/pools/effect_pool.h"
#include "foundation/pools/pool_kinds.h"
#include "foundation/pools/prefab_pool.h"
#include "support/engine_test.h"
#include "world/environment/environment_controller.h"
#include "world/halos/light_halo.h"
#include "world/streaming/asset_streamer.h"
#include "world/streaming/world_tile_asset.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cmath>

namespace sitework {
namespace {

/// Three plain looks at daylight 0, 0.5 and 1, a linear day and a fast clock, so that tests see whole steps.
constexpr std::string_view kEnvironment = R"(
name: Environment
EnvironmentController:
  sunLight: Sun
  skyMaterial: materials/sky
  fogEnabled: true
  fadeActive: true
  daySpeed: {daySpeed}
  fastDaySpeed: 0.2
  timeOfDay: 0.5
  daylightCurve: [[0, 0], [1, 1]]
  windowLightCountCurve: [[0, {windows}], [1, {windows}]]
  timeOfDayKeyframes:
    - {{key: 0, lightColor: "#000000", ambientColor: "#202020", fogColor: "#000040", lightEuler: [10, 0, 0], sunEuler: [-10, 0, 0]}}
    - {{key: 0.5, lightColor: "#FF8000", ambientColor: "#808080", fogColor: "#0000FF", lightEuler: [50, 90, 0], sunEuler: [50, 90, 0]}}
    - {{key: 1, lightColor: "#FFFFFF", ambientColor: "#FFFFFF", fogColor: "#FFFFFF", lightEuler: [90, 0, 0], sunEuler: [90, 0, 0]}}
  weatherPresets:
    - {{presetName: One, duration: 120, curve2: [[0, 0], [1, 0]]}}
    - {{presetName: Two, duration: 120, curve2: [[0, 0], [1, 0]]}}
    - {{presetName: Shower, duration: 120, curve2: [[0, 0], [1, 0]], curve4: [[0, 0], [0.2, 0.15], [0.5, 0.6], [0.7, 0], [1, 0]]}}
children:
  - name: Sun
    Light: {{}}
)";

// Start is a call of its own and not part of the constructor, because the day speed and the window
// count must be filled into the text before the spawn, and because some tests destroy the
// controller and start another.
class EnvironmentControllerTest : public test::EngineTest {
protected:
    void Start(float daySpeed = 0.01f, int windows = 3) {
        // fmt fills the two named fields, and the doubled braces in the text come out as single
        // ones. A single brace added to the text would be read as a field.
        controller = Spawn(fmt::format(kEnvironment, fmt::arg("daySpeed", daySpeed), fmt::arg("windows", windows)))
                         .GetComponent<EnvironmentController>();
        RunFrames(3);
        // A failed ASSERT_TRUE returns from Start alone, not from the test that called it, and it
        // needs a function that returns void.
        ASSERT_TRUE(controller->IsInitialized());
        EXPECT_FALSE(controller->IsReady()) << "the clock waits for the load";
    }
    // The flags are static, so a pause set by one test would otherwise hold the clock of the next.
    void TearDown() override { GameFlags::Set(0); }

    Ref<EnvironmentController> controller;
};

TEST_F(EnvironmentControllerTest, TheClockRunsOnlyWhenReadyAndUnpausedAndWrapsToMidnight) {
    Start();
    controller->SetTimeOfDay(0.5f);
    RunFrames(30);
    EXPECT_EQ(controller->GetTimeOfDay(), 0.5f) << "not ready";

    controller->SetReady(true);
    RunFrames(30);
    EXPECT_NEAR(controller->GetTimeOfDay(), 0.51f, 1e-4f) << "a second at 0.01 days a second";

    GameFlags::SetPaused(true);
    RunFrames(30);
    EXPECT_NEAR(controller->GetTimeOfDay(), 0.51f, 1e-4f) << "paused";
    GameFlags::SetPaused(false);

    // One frame adds 0.01 / 30 = 0.00033, which takes 0.9998 to 1.00013. Reducing that by one
    // would leave 0.00013, so an exact 0 proves the reset.
    controller->SetTimeOfDay(0.9998f);
    RunFrames(1);
    EXPECT_EQ(controller->GetTimeOfDay(), 0) << "set to midnight, not reduced by one";
}

TEST_F(EnvironmentControllerTest, TheDayPhaseSwitchesLampsListenersAndTheNightValueAtItsBounds) {
    Start();
    std::vector<int> phases;
    // A local struct cannot use the local variables of the function around it, hence its own
    // pointer to the vector.
    struct Listener : Trackable {
        std::vector<int>* phases;
        void OnPhase(int phase) { phases->push_back(phase); }
    } listener;
    listener.phases = &phases;
    controller->AddDayPhaseListener({&listener, &Listener::OnPhase});
    controller->AddDayPhaseListener({&listener, &Listener::OnPhase});

    for (const auto& [daylight, day] : {std::pair{0.1f, false}, {0.9f, false}, {0.1001f, true}, {0.8999f, true}}) {
        EXPECT_EQ(EnvironmentController::IsDaylight(daylight), day) << "exactly 0.1 and 0.9 are night: " << daylight;
    }
    // The fixture's daylight curve is the straight line from 0 to 1, so an hour equals its
    // daylight value and the bounds 0.1 and 0.9 apply to the time directly.
    const struct {
        float time;
        DayPhase phase;
    } cases[] = {{0.5f, DayPhase::Day},    {0.95f, DayPhase::Night}, {0.85f, DayPhase::Day},
                 {0.05f, DayPhase::Night}, {0.15f, DayPhase::Day},   {0.0f, DayPhase::Night}};
    for (const auto& c : cases) {
        controller->SetTimeOfDay(c.time);
        RunFrames(1);
        EXPECT_EQ(controller->GetDayPhase(), c.phase) << c.time;
    }
    // Six cases give five calls: the clock starts at 0.5, so the first case finds Day already in
    // force. 2 is Night and 1 is Day.
    EXPECT_THAT(phases, testing::ElementsAre(2, 1, 2, 1, 2)) << "once for each change, however often it was added";

    // One removal undoes both additions: the step from 0.0 to 0.5 is a change to Day, yet the
    // count stays at five.
    controller->RemoveDayPhaseListener({&listener, &Listener::OnPhase});
    controller->SetTimeOfDay(0.5f);
    RunFrames(1);
    EXPECT_EQ(phases.size(), 5u);
}

TEST_F(EnvironmentControllerTest, OnlyANaturalNightfallArmsTheNightDriveCheck) {
    Start(0.05f);
    struct Driver : Trackable {
        int asked = 0;
        int nights = 0;
        // The result is true at each call, so the machine counts as driving without lights, and
        // the counter shows when the controller asked.
        bool LightsOff() { return ++asked > 0; }
        void NightDone() { ++nights; }
    } driver;
    controller->machineLightsOffCheck = {&driver, &Driver::LightsOff};
    controller->nightDrivenWithoutLights = {&driver, &Driver::NightDone};

    controller->SetTimeOfDay(0.95f);
    RunFrames(1);
    EXPECT_EQ(driver.asked, 0) << "a night entered by a jump does not count";

    controller->SetReady(true);
    // With true the time is set at once, here just inside the day. At 0.05 days a second the clock
    // passes 0.9 after 0.2 s, within the first half second. It reaches midnight after 2.2 s, and
    // the 2.8 s left of the five bring it to 0.14, past daybreak at 0.1.
    controller->MoveTimeOfDay(true, 0.89f);
    RunSeconds(0.5);
    EXPECT_EQ(driver.asked, 1) << "nightfall asks";
    EXPECT_TRUE(EnvironmentController::nightWithoutLights);
    RunSeconds(4.5);
    EXPECT_EQ(controller->GetDayPhase(), DayPhase::Day);
    EXPECT_EQ(driver.nights, 1) << "daybreak after a night without lights";
    EXPECT_FALSE(EnvironmentController::nightWithoutLights);
}

TEST_F(EnvironmentControllerTest, AStoppedClockHoldsTheTimeButAMoveToATimeStillGetsThere) {
    Start();
    controller->SetReady(true);
    controller->SetTimeOfDay(0.3f);
    controller->SetClockRunning(false);
    RunFrames(30);
    EXPECT_EQ(controller->GetTimeOfDay(), 0.3f);
    // With false the clock travels to the target instead of jumping. The way is 0.3 of a day,
    // which thirty seconds cover even at the normal 0.01 a second.
    controller->MoveTimeOfDay(false, 0.6f);
    RunSeconds(30);
    EXPECT_NEAR(controller->GetTimeOfDay(), 0.6f, 0.02f);
    // The hour is read back rather than assumed, since the arrival is only known to within 0.02.
    // What matters after it is that the time no longer changes until the clock is switched on
    // again.
    const float reached = controller->GetTimeOfDay();
    RunFrames(30);
    EXPECT_EQ(controller->GetTimeOfDay(), reached) << "stopped again once there";
    controller->SetClockRunning(true);
    RunFrames(30);
    EXPECT_GT(controller->GetTimeOfDay(), reached);
}

TEST_F(EnvironmentControllerTest, TheKeyframesAroundTheDaylightColourTheSunSkyAndFog) {
    Start();
    const Ref<Light> sun = GameObject::Find("Environment/Sun")->GetComponent<Light>();

    // A value on a shared key takes the lower segment with t = 1: the middle look exactly.
    controller->ApplyTimeOfDay(0.5f);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments. #FF8000 gives a green of 128 / 255.
    EXPECT_EQ(sun->GetColor(), (Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_EQ(RenderSettings::Current().fogColor, (Color{0, 0, 1, 1}));
    EXPECT_EQ(RenderSettings::Current().ambientSky, Color32(128, 128, 128, 255).ToColor());
    EXPECT_TRUE(RenderSettings::Current().fog);
    EXPECT_NEAR(Quaternion::Angle(sun->GetTransform().Rotation(), Quaternion::Euler(50, 90, 0)), 0, 0.01f);
    EXPECT_FLOAT_EQ(controller->GetSunHeight(), 1);

    // A quarter: half way between the night look and the middle one.
    controller->ApplyTimeOfDay(0.25f);
    // Here t is 0.25 / 0.5 = 0.5. Red goes half way from 0 to 1, green half way from 0 to 128, and
    // the fog's blue half way from 64 to 255. The sun's pitch is (-10 + 50) / 2 = 20 degrees,
    // already high enough for the full height value.
    EXPECT_NEAR(sun->GetColor().r, 0.5f, 1e-5f);
    EXPECT_NEAR(sun->GetColor().g, 64 / 255.0f, 1e-5f);
    EXPECT_NEAR(RenderSettings::Current().fogColor.b, (64 / 255.0f + 1) / 2, 1e-5f);
    EXPECT_FLOAT_EQ(controller->GetSunHeight(), 1) << "the blended sun stands at 20 degrees";

    // Here t is 0.02 / 0.5 = 0.04, so the sun's pitch is -10 + 60 * 0.04 = -7.6 degrees. The light
    // is not switched off then but held at 0.3.
    controller->ApplyTimeOfDay(0.02f);
    EXPECT_FLOAT_EQ(controller->GetSunHeight(), 0) << "below the horizon";
    EXPECT_NEAR(sun->Intensity(), 0.3f, 1e-5f) << "a dim night light";

    // Outside every segment the look stays.
    const Color before = sun->GetColor();
    controller->ApplyTimeOfDay(1.5f);
    EXPECT_EQ(sun->GetColor(), before);
}

TEST_F(EnvironmentControllerTest, TheScreenFadeUncoversOnceAndAZeroFadeEndsAfterAFrame) {
    Start();
    controller->StartCoroutine(controller->Grading().FadeIn(1));
    EXPECT_EQ(controller->Grading().GetFadeAlpha(), 1.0f) << "covered at the start";
    // Fifteen of the thirty frames of the one second fade. The twenty that follow run past its
    // end, so the alpha is exactly 0 and not merely close to it.
    RunFrames(15);
    EXPECT_NEAR(controller->Grading().GetFadeAlpha(), 0.5f, 0.05f) << "half way through a second";
    RunFrames(20);
    EXPECT_EQ(controller->Grading().GetFadeAlpha(), 0.0f);
    EXPECT_FALSE(controller->Grading().IsFadeActive()) << "a scene fades in once";

    controller->StartCoroutine(controller->Grading().FadeIn(1));
    EXPECT_EQ(controller->Grading().GetFadeAlpha(), 0.0f) << "nothing covers the screen again";

    // The fade is used up for this controller, so the zero length case needs a new one, whose text
    // sets fadeActive again. The frame in between lets the destruction take effect before the next
    // spawn.
    Destroy(controller->GetGameObject());
    RunFrames(1);
    Start();
    controller->StartCoroutine(controller->Grading().FadeIn(0));
    EXPECT_EQ(controller->Grading().GetFadeAlpha(), 1.0f);
    RunFrames(2);
    EXPECT_EQ(controller->Grading().GetFadeAlpha(), 0.0f);
    EXPECT_FALSE(controller->Grading().IsFadeActive());
}

// The colour is changed in place and its alpha stays. Red weighs 0.3, so full desaturation turns
// pure red into 0.3 in each channel. Green weighs 0.59: half way there, red and blue rise from 0
// to 0.295 and green falls from 1 to 0.795.
TEST_F(EnvironmentControllerTest, DesaturatingMovesTowardsTheLuminance) {
    Color color{1, 0, 0, 0.5f};
    EnvironmentController::Desaturate(color, 1);
    EXPECT_EQ(color, (Color{0.3f, 0.3f, 0.3f, 0.5f}));
    color = {0, 1, 0, 1};
    EnvironmentController::Desaturate(color, 0.5f);
    EXPECT_EQ(color, (Color{0.295f, 0.795f, 0.295f, 1}));
}

TEST_F(EnvironmentControllerTest, FastForwardRunsThroughMidnightAndStopsAtTheTarget) {
    Start(0.001f);
    controller->SetReady(true);
    controller->SetTimeOfDay(0.5f);
    // The target lies behind the present hour, so the clock has to pass midnight: 0.5 + 0.19 =
    // 0.69 of a day, which takes 3.45 s at the fast 0.2 a second. Four seconds therefore leave
    // time for the return to the normal speed.
    controller->MoveTimeOfDay(false, 0.19f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(controller->GetDaySpeed(), 0.2f);
    RunSeconds(4);
    EXPECT_GE(controller->GetTimeOfDay(), 0.19f);
    // A fast frame moves 0.2 / 30 = 0.0067, so the stop may overshoot. Two such steps are allowed.
    EXPECT_LT(controller->GetTimeOfDay(), 0.19f + 0.2f / 30 * 2) << "at or just past the target";
    EXPECT_FLOAT_EQ(controller->GetDaySpeed(), 0.001f) << "back to the normal speed";

    controller->MoveTimeOfDay(true, 1.7f);
    EXPECT_EQ(controller->GetTimeOfDay(), 1) << "clamped";

    controller->SetTimeOfDayPreset(2, true);
    EXPECT_EQ(controller->GetTimeOfDay(), 1) << "preset 2 moves nothing";
    controller->SetTimeOfDayPreset(1, true);
    EXPECT_EQ(controller->GetTimeOfDay(), 0.5f);
}

TEST_F(EnvironmentControllerTest, AMoveThatTheWrapJumpsOverEndsAtTheWrap) {
    Start(0.001f);
    controller->SetReady(true);
    // A fast frame moves 0.0067. From 0.9, fourteen frames reach 0.9933 and the next one is
    // already past 0.999, where the wrap sets the time to 0. A plain comparison with the target
    // would then miss it and the clock would race on through another day, so the wrap has to end
    // the move as well.
    for (const float target : {1.0f, 0.999f}) {
        controller->SetTimeOfDay(0.9f);
        controller->MoveTimeOfDay(false, target);
        RunSeconds(1);
        EXPECT_LT(controller->GetTimeOfDay(), 0.1f) << target;
        EXPECT_FLOAT_EQ(controller->GetDaySpeed(), 0.001f) << "the clock is not left fast for " << target;
    }
}

TEST_F(EnvironmentControllerTest, WeatherRestoresFromTheSaveAndRunsItsCourse) {
    Start(0.0006f);
    controller->SetReady(true);

    // The third argument is the pause before the next weather. While a weather is running there is
    // no such pause, so the 7 is dropped and the countdown stands at the largest float.
    controller->SetWeather(2, 0.5f, 7);
    EXPECT_EQ(controller->GetWeatherIndex(), 2);
    EXPECT_EQ(controller->GetWeatherBlend(), 0.5f);
    EXPECT_EQ(controller->GetTimeToNextWeather(), std::numeric_limits<float>::max());
    // Thirty of the preset's 120 seconds add 0.25 to the blend. The next 31 carry it past 1, which
    // ends the shower, and a new pause is drawn.
    RunSeconds(30);
    EXPECT_NEAR(controller->GetWeatherBlend(), 0.75f, 0.01f) << "120 s at normal speed";
    RunSeconds(31);
    EXPECT_EQ(controller->GetWeatherIndex(), -1);
    EXPECT_EQ(controller->GetWeatherBlend(), 0);
    // The countdown is kept in days, not seconds: 600 to 1800 seconds at 0.0006 days a second are
    // 0.36 to 1.08 days.
    EXPECT_GE(controller->GetTimeToNextWeather(), 600 * 0.0006f);
    EXPECT_LE(controller->GetTimeToNextWeather(), 1800 * 0.0006f);

    // Index -1 means no weather, so the blend of 0.8 is dropped and the countdown is kept. It is
    // two seconds' worth of days, and 2.2 s run it out.
    controller->SetWeather(-1, 0.8f, 0.0006f * 2);
    EXPECT_EQ(controller->GetWeatherIndex(), -1);
    EXPECT_EQ(controller->GetWeatherBlend(), 0);
    RunSeconds(2.2);
    EXPECT_NE(controller->GetWeatherIndex(), -1) << "the restored pause ran out";
    EXPECT_EQ(controller->GetTimeToNextWeather(), std::numeric_limits<float>::max());
}

// The save keeps the weather's blend but not the wet ground: a shower restored part way comes back as wet as it had
// made the ground by then, from a drizzle only beginning to darken it to a downpour that soaked it, and once the rain
// has stopped the ground is as dry as it had become.
TEST_F(EnvironmentControllerTest, AShowerRestoredPartWayFindsTheGroundAsWetAsItLeftIt) {
    Start(0.0006f);
    controller->SetReady(true);
    controller->SetWeather(2, 0, 0);
    struct Moment {
        float seconds;
        float blend = 0;
        float wetness = 0;
    };
    // Of 120 seconds these are blends 0.2, 0.4, 0.55 and 0.75. On the preset's curve4 they lie at
    // 0.15, on the rise to 0.6, just past that peak, and after the fall to 0 at 0.7.
    std::vector<Moment> moments{{24}, {48}, {66}, {90}};
    float played = 0;
    for (Moment& moment : moments) {
        // Only the time since the last moment is run, 24, 24, 18 and 24 seconds, so that one
        // shower passes through the four moments.
        RunSeconds(moment.seconds - played);
        played = moment.seconds;
        moment.blend = controller->GetWeatherBlend();
        moment.wetness = controller->GetWetness();
    }
    ASSERT_GT(moments[0].wetness, 0.05f);
    ASSERT_LT(moments[0].wetness, 0.5f) << "only beginning to darken";
    ASSERT_EQ(moments[2].wetness, 1);
    ASSERT_GT(moments[3].wetness, 0.05f);
    ASSERT_LT(moments[3].wetness, 0.5f) << "drying off";
    for (const Moment& moment : moments) {
        // The moments are restored out of step with the ground: the first finds it as it was at 90
        // seconds and must bring back that of 24. The wetness therefore has to be worked out anew
        // from the blend, not kept from before.
        controller->SetWeather(2, moment.blend, 0);
        EXPECT_NEAR(controller->GetWetness(), moment.wetness, 0.01f) << moment.seconds << " s into the shower";
        RunFrames(1);
        // The tolerance is wider because the frame just run moves the wetness a little further.
        EXPECT_NEAR(controller->GetWetness(), moment.wetness, 0.02f) << "and it goes on from there";
    }
}

TEST_F(EnvironmentControllerTest, EverySaveTakesTheHourAndTheWeatherIntoTheProfile) {
    Start();
    controller->SetTimeOfDay(0.8f);
    controller->SetWeather(1, 0.25f, 9);
    GameStateData stored;
    SaveFileStore::Events().copyEnvironment.Raise(stored);
    EXPECT_EQ(stored.timeOfDay, 0.8f);
    EXPECT_EQ(stored.weatherIndex, 1);
    EXPECT_EQ(stored.weatherBlend, 0.25f);
    // Compared with the controller and not with the 9 passed above, because a running weather
    // replaces the countdown.
    EXPECT_EQ(stored.timeToNextWeather, controller->GetTimeToNextWeather());
}

TEST_F(EnvironmentControllerTest, ABadSavedWeatherClearsTheSkyAndDrawsANewPause) {
    Start(0.0006f);
    controller->SetReady(true);
    // The fixture has presets 0 to 2, and -1 stands for none, so 3 and -2 are the nearest values
    // outside on either side. The largest float is the countdown of a running weather. Kept with a
    // clear sky, it would put off the next weather for good, so a new one is drawn.
    for (const int index : {3, -2}) {
        controller->SetWeather(index, 0.4f, std::numeric_limits<float>::max());
        EXPECT_EQ(TakeErrors().size(), 1u) << index;
        EXPECT_EQ(controller->GetWeatherIndex(), -1);
        EXPECT_GE(controller->GetTimeToNextWeather(), 600 * 0.0006f) << "the weather comes back";
        EXPECT_LE(controller->GetTimeToNextWeather(), 1800 * 0.0006f);
    }
    controller->SetWeather(7, 0, 0.25f);
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_EQ(controller->GetTimeToNextWeather(), 0.25f) << "a real countdown stands";
}

TEST_F(EnvironmentControllerTest, WindowLightsMultiplyTheFactorsThatTheNightCalls) {
    // The code is a product of primes, so it shows which factors entered. Three windows at 0.05
    // give 11 * 7 * 5 * 29 = 11165, and without windows 7 and 5 drop out. By day no factor enters
    // and the empty product is 1. Five windows allow two results, 44660 or 100485, so the roll has
    // to match one of the list.
    const struct {
        int windows;
        float time;
        std::vector<int> codes;
    } cases[] = {
        {3, 0.05f, {11 * 7 * 5 * 29}},
        {0, 0.05f, {11 * 29}},
        {5, 0.05f, {11 * 7 * 5 * 2 * 2 * 29, 11 * 7 * 5 * 3 * 3 * 29}},
        {3, 0.5f, {1}},
        {3, 0.8f, {11 * 7 * 5}},
    };
    for (const auto& c : cases) {
        Start(0.01f, c.windows);
        controller->SetTimeOfDay(c.time);
        RunFrames(1);
        controller->RollWindowLights();
        EXPECT_THAT(c.codes, testing::Contains(controller->GetWindowLightCode())) << c.windows << " at " << c.time;
        // The old controller must be gone before the next case starts one with another window
        // count.
        Destroy(controller->GetGameObject());
        RunFrames(1);
    }
}

// The strip holds 32 slices of 32 by 32 side by side. The pixel at x 33, y 2 lies in slice 1 at x
// 1, y 2, so it moves from index 2081 of the strip to 1 + 64 + 1024 = 1089 of the volume. A
// missing strip gives an empty volume, and one of 32 by 32 gives no lookup.
TEST(ColorLookupTest, TheStripsSlicesBecomeTheBlueAxisOfTheVolume) {
    Texture2D strip(1024, 32);
    std::vector<Color32> pixels(1024 * 32);
    pixels[33 + 1024 * 2] = {10, 20, 30, 255};
    strip.SetPixels32(pixels);
    const std::vector<Color32> volume = ColorGrading::LookupVolume(&strip);
    ASSERT_EQ(volume.size(), 32u * 32 * 32);
    EXPECT_EQ(volume[1 + 32 * 2 + 1024 * 1], (Color32{10, 20, 30, 255}));
    EXPECT_TRUE(ColorGrading::LookupVolume(nullptr).empty());
    EXPECT_FALSE(ColorGrading::CreateLookup(nullptr));
    EXPECT_FALSE(ColorGrading::CreateLookup([] { return std::make_shared<const Texture2D>(32, 32); }));
}

TEST(ColorLookupTest, ALookupLivesOnTheDeviceAndEachCopyIsDrawnFromItsStripAfresh) {
    int given = 0;
    auto strip = std::make_shared<Texture2D>(1024, 32);
    // The lookup keeps the function and not the pixels, so the function may run long after this
    // call. It captures by reference, which works because given and strip live until the end of
    // the test, after the last copy is drawn.
    const auto lookup = ColorGrading::CreateLookup([&]() -> std::shared_ptr<const Texture2D> {
        ++given;
        return strip;
    });
    ASSERT_TRUE(lookup);
    EXPECT_FALSE(lookup->HoldsPixels());
    EXPECT_THROW(lookup->GetPixels32(), std::logic_error);
    EXPECT_EQ(given, 1) << "read once to be checked, and not kept";

    // A device's copy, the first or one after the device was lost, is drawn from the strip as it is then.
    for (const std::uint8_t red : {40, 90}) {
        std::vector<Color32> pixels(1024 * 32);
        pixels[33 + 1024 * 2] = {red, 20, 30, 255};
        strip->SetPixels32(pixels);
        const std::vector<PixelBlock> blocks = lookup->TakeAppliedBlocks(true);
        ASSERT_EQ(blocks.size(), 32u) << "one for each slice";
        EXPECT_EQ(blocks[1].slice, 1);
        EXPECT_EQ(blocks[1].pixels[1 + 32 * 2], (Color32{red, 20, 30, 255}));
    }
    // One call to check the strip and one for each of the two copies.
    EXPECT_EQ(given, 3);
}

TEST(ColorLookupTest, AGradeBakesAStripWhoseLookupMapsEachColourAsTheGradeDoes) {
    const ColorGrade identity;
    // The baked strip is a temporary that lives until the end of this statement. That is long
    // enough, since the volume is a vector of its own.
    const std::vector<Color32> plain = ColorGrading::LookupVolume(identity.BakeStrip().get());
    ASSERT_FALSE(plain.empty());
    // Red 3, green 17, blue 30 of 31 steps: the texel gives back the same colour to the byte.
    const Color32 cell = plain[3 + 32 * 17 + 1024 * 30];
    // A step of 31 is worth 255 / 31 = 8.23: 3, 17 and 30 steps are 24.7, 139.8 and 246.8, rounded
    // to 25, 140 and 247.
    EXPECT_EQ(cell, (Color32{25, 140, 247, 255}));

    ColorGrade night;
    night.gain = {0.5f, 0.5f, 1, 1};
    night.saturation = 0;
    const Color grey = night.Apply({1, 1, 1, 1});
    EXPECT_NEAR(grey.r, grey.b, 1e-5f) << "no saturation leaves grey";
    // The gain acts before the saturation: white becomes 0.5, 0.5, 1, whose luminance is 0.15 +
    // 0.295 + 0.11 = 0.555. In the other order the result would keep the gain's blue tint.
    EXPECT_NEAR(grey.r, 0.3f * 0.5f + 0.59f * 0.5f + 0.11f, 1e-5f);
    ColorGrade strong;
    strong.contrast = 4;
    EXPECT_EQ(strong.Apply({0.9f, 0.1f, 0.5f, 1}).r, 1.0f) << "clamped into 0..1";
    EXPECT_EQ(strong.Apply({0.9f, 0.1f, 0.5f, 1}).g, 0.0f);
}

} // namespace
} // namespace sitework

namespace sitework {
namespace {

/// A site cell with a lamp, a sign that stays lit and a smoke stack, and a camera looking north from the origin.
class EnvironmentPropsTest : public EnvironmentControllerTest {
protected:
    // The order matters: the prefab files are written before the pools that name them, and pools,
    // camera and settings are in place before the controller starts.
    void SetUp() override {
        WriteContent("lamp.prefab.yaml", "name: Lamp");
        WriteContent("smoke.prefab.yaml", "name: Smoke\nParticleSystem: {main: {loop: true}}");
        WriteContent("world/cells/props_1_2.cellprops.yaml", R"(
prefabProps:
  - {kind: 7, position: [10, 0, 5]}
  - {kind: 7, position: [12, 0, 5], alwaysOn: true}
effectProps:
  - {kind: 13, position: [0, 0, 100]}
  - {kind: 13, position: [0, 0, -50]}
)");
        // A prop's kind is the index into its pool's list, so the nulls put the lamp at 7 and the
        // smoke at 13.
        prefabs = Spawn(R"(PrefabPool: {prefabs: [null, null, null, null, null, null, null, "@lamp"]})")
                      .GetComponent<PrefabPool>();
        effects = Spawn(R"(EffectPool: {prefabs: [null, null, null, null, null, null, null, null, null, null, null,
                                                  null, null, "@smoke"]})")
                      .GetComponent<EffectPool>();
        Spawn("name: Eye\ntag: MainCamera\nCamera: {}");
        GameSettings::SetDetailProps(true);
        GameSettings::SetAmbientProps(true);
        Start();
    }

    Ref<PrefabPool> prefabs;
    Ref<EffectPool> effects;
};

TEST_F(EnvironmentPropsTest, LampsOfACellLightAtNightOnceAndGoBackToTheirPools) {
    controller->SetTimeOfDay(0.5f);
    RunFrames(1);
    controller->Props().SpawnCell({1, 2}, controller->IsNight());
    // The cell is spawned twice on purpose: the second call must not take further lamps from the
    // pool.
    controller->Props().SpawnCell({1, 2}, controller->IsNight());
    // Shown and all copies of a prefab, in the pools or out.
    const auto named = [](std::string_view name) {
        int shown = 0;
        int all = 0;
        for (const Ref<GameObject>& root : RootObjects()) {
            // The true includes inactive objects, so that hidden and pooled copies enter the
            // second number.
            for (const Ref<Transform>& transform : root->GetComponentsInChildren<Transform>(true)) {
                const GameObject& object = transform->GetGameObject();
                if (object.Name().starts_with(name)) {
                    ++all;
                    shown += object.IsActiveInHierarchy() ? 1 : 0;
                }
            }
        }
        return std::pair{shown, all};
    };
    EXPECT_EQ(named("Lamp"), (std::pair{1, 2})) << "placed once; by day only the sign shows";
    EXPECT_EQ(prefabs->IdleCount(7), 0u);

    controller->SetTimeOfDay(0.95f);
    RunFrames(1);
    EXPECT_EQ(named("Lamp").first, 2) << "night lights the lamp";

    // The culling handles one prop a frame, so the two smoke props need a few frames. The one at
    // 100 m is ahead and within reach, the one at -50 lies behind the camera.
    RunFrames(4);
    EXPECT_EQ(named("Smoke").first, 1) << "only the smoke ahead of the camera and near it shows";

    controller->Props().DespawnCell({1, 2});
    EXPECT_EQ(named("Lamp").first, 0);
    EXPECT_EQ(named("Smoke").first, 0);
    EXPECT_EQ(prefabs->IdleCount(7), 2u);
    // A cell that is already gone may be despawned again. The check for errors below covers this
    // call too.
    controller->Props().DespawnCell({1, 2});

    controller->Props().SpawnCell({5, 5}, controller->IsNight());
    EXPECT_TRUE(TakeErrors().empty()) << "a cell without props has none";
}

TEST_F(EnvironmentPropsTest, TheFarSeenKindShowsFromFurtherThanTheOtherEffects) {
    WriteContent("far.prefab.yaml", "name: Far\nParticleSystem: {main: {loop: true}}");
    WriteContent("world/cells/props_3_3.cellprops.yaml", R"(
effectProps:
  - {kind: 22, position: [0, 0, 200]}
  - {kind: 13, position: [5, 0, 200]}
  - {kind: 22, position: [0, 0, 320]}
  - {kind: 22, position: [0, 0, -200]}
)");
    // The fixture's list ends at kind 13. It is widened to the full number of kinds, with empty
    // entries, before the far prefab is put in its place.
    effects->prefabs.resize(static_cast<std::size_t>(EffectKind::Count));
    effects->prefabs[static_cast<std::size_t>(EffectKind::FarSeen)] = Resources::LoadPrefab("far");
    controller->Props().SpawnCell({3, 3}, false);
    RunFrames(5); // one prop culled a frame
    const auto shown = [](std::string_view name) {
        int count = 0;
        for (const Ref<GameObject>& root : RootObjects()) {
            for (const Ref<Transform>& transform : root->GetComponentsInChildren<Transform>(true)) {
                const GameObject& object = transform->GetGameObject();
                count += object.Name().starts_with(name) && object.IsActiveInHierarchy() ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_EQ(shown("Far"), 1) << "200 m ahead shows; 320 m ahead and behind the camera do not";
    EXPECT_EQ(shown("Smoke"), 0) << "the other kinds show only within 110 m";
    controller->Props().DespawnCell({3, 3});
    // Three come back although one was shown: hidden props also hold an object from the pool until
    // the cell goes.
    EXPECT_EQ(effects->IdleCount(static_cast<int>(EffectKind::FarSeen)), 3u);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(EnvironmentPropsTest, TheStreetLampsOfABakedCellLightAtDuskAndAJumpOfTheClockKeepsThemRight) {
    WorldTileAsset tile;
    // These records are packed into the cell file itself, unlike the separate text list of the
    // other cells. recordFlag marks the lamp that stays lit by day.
    tile.pooledProps = std::vector<KindMarkerRecord>{{.kind = 7, .position = {3, 32, 4}},
                                                     {.kind = 7, .position = {9, 32, 4}, .recordFlag = true}};
    const Bytes bytes = tile.ToBytes();
    WriteContent(AssetStreamer::ContentPath({4, 4}) + ".cell", std::string(bytes.begin(), bytes.end()));
    const auto lit = [] {
        int shown = 0;
        for (const Ref<GameObject>& root : RootObjects()) {
            // Without the argument the search leaves inactive objects out, so what it finds is
            // what shows.
            for (const Ref<Transform>& transform : root->GetComponentsInChildren<Transform>()) {
                shown += transform->GetGameObject().Name().starts_with("Lamp") ? 1 : 0;
            }
        }
        return shown;
    };
    controller->SetReady(true);
    controller->SetTimeOfDay(0.5f);
    RunFrames(1);
    controller->Props().SpawnCell({4, 4}, controller->IsNight());
    EXPECT_EQ(lit(), 1) << "by day only the one that is always on";
    controller->SetTimeOfDay(0.92f);
    RunFrames(1);
    EXPECT_EQ(lit(), 2) << "lit at dusk";

    // A mission puts the clock to noon and, within the frame, back to the night.
    controller->SetTimeOfDay(0.5f);
    // Runs the controller's step directly, without a frame, so that the lamp is already out when
    // the clock is set back to night. A switch that noticed changes only between frames would miss
    // this and leave the lamp dark.
    controller->StartCoroutineTask();
    EXPECT_EQ(lit(), 1);
    controller->SetTimeOfDay(0.92f);
    RunFrames(1);
    EXPECT_EQ(lit(), 2) << "the night comes back on with the clock";
    controller->Props().DespawnCell({4, 4});
    EXPECT_EQ(prefabs->IdleCount(7), 2u);
}

TEST_F(EnvironmentPropsTest, TheSmokeOfABakedCellComesFromItsPoolWhileTheCellIsInAndAllOfItGoesBack) {
    WorldTileAsset tile;
    tile.pooledProps = std::vector<KindMarkerRecord>{{.kind = 7, .position = {3, 32, 4}, .recordFlag = true}};
    // The three lie within 110 m of the camera, so it is direction alone that hides the one at z
    // -40.
    tile.pooledEffects = std::vector<EffectObjectRecord>{{.kind = 13, .position = {0, 41, 60}},
                                                         {.kind = 13, .position = {4, 41, 70}},
                                                         {.kind = 13, .position = {0, 41, -40}}};
    const Bytes bytes = tile.ToBytes();
    WriteContent(AssetStreamer::ContentPath({4, 4}) + ".cell", std::string(bytes.begin(), bytes.end()));
    const auto smoking = [] {
        int shown = 0;
        int playing = 0;
        for (const Ref<GameObject>& root : RootObjects()) {
            // Hidden systems are searched as well and then filtered by name and activity, so that
            // shown and playing are counted separately: an object back from the pool can be active
            // and yet not emit.
            for (const Ref<ParticleSystem>& particles : root->GetComponentsInChildren<ParticleSystem>(true)) {
                if (particles->GetGameObject().Name().starts_with("Smoke") &&
                    particles->GetGameObject().IsActiveInHierarchy()) {
                    ++shown;
                    playing += particles->IsPlaying() ? 1 : 0;
                }
            }
        }
        return std::pair{shown, playing};
    };
    controller->SetReady(true);
    // The second round gets the objects that the first returned, which shows that a reused
    // particle system plays again.
    for (int round = 0; round < 2; ++round) {
        controller->Props().SpawnCell({4, 4}, controller->IsNight());
        EXPECT_EQ(effects->IdleCount(13), 0u) << "round " << round;
        RunFrames(6);
        EXPECT_EQ(smoking(), (std::pair{2, 2})) << "the two ahead of the camera smoke; round " << round;
        // The set lists the hidden prop too. Were it missing there, DespawnCell could not return
        // it and the idle count would stop at two.
        EXPECT_EQ(controller->Props().CellSets().at({4, 4}).effectProps.size(), 3u);
        controller->Props().DespawnCell({4, 4});
        EXPECT_EQ(effects->IdleCount(13), 3u) << "every one back in its pool; round " << round;
        EXPECT_EQ(smoking().first, 0);
        EXPECT_EQ(prefabs->IdleCount(7), 1u);
    }
    // Six more frames give the culling the chance to touch the returned objects. Showing one again
    // would light smoke where no cell is loaded.
    RunFrames(6);
    EXPECT_EQ(smoking().first, 0) << "the culling lets go of them with the cell";

    GameSettings::SetAmbientProps(false);
    controller->Props().SpawnCell({4, 4}, controller->IsNight());
    EXPECT_EQ(effects->IdleCount(13), 3u) << "the ambient props switched off place none";
    EXPECT_EQ(prefabs->IdleCount(7), 0u) << "but the lamps still stand";
    controller->Props().DespawnCell({4, 4});
}

TEST_F(EnvironmentPropsTest, SwitchingTheControllerOffGivesEveryPropBackAndStopsItsFrames) {
    controller->SetReady(true);
    controller->Props().SpawnCell({1, 2}, controller->IsNight());
    // Disabling has to do the work of DespawnCell, since no further frame of the controller would.
    // The clock was ready, so five frames would have moved it by 0.0017 had they still run.
    controller->SetEnabled(false);
    EXPECT_EQ(prefabs->IdleCount(7), 2u);
    EXPECT_EQ(effects->IdleCount(13), 2u);
    const float time = controller->GetTimeOfDay();
    RunFrames(5);
    EXPECT_EQ(controller->GetTimeOfDay(), time);
}

} // namespace
} // namespace sitework

namespace sitework {
namespace {

/// Street lamps whose halos are placed with them: kind 3 keeps its own colour, kind 4 takes its record's.
class EnvironmentLampHaloTest : public EnvironmentControllerTest {
protected:
    // Replaces the set-up with lamp and smoke rather than adding to it. Both kinds, at indices 3
    // and 4, use the same prefab, so a difference in colour can come from the record alone. They
    // are always on because the clock starts at midday.
    void SetUp() override {
        WriteContent("world/cells/props_0_0.cellprops.yaml", R"(
prefabProps:
  - {kind: 3, position: [10, 6, 5], alwaysOn: true}
  - {kind: 4, position: [-10, 6, 5], alwaysOn: true, haloColor: [0.2, 0.4, 1, 1]}
)");
        Spawn(R"(PrefabPool: {prefabs: [null, null, null, "@world/halos/street_lamp_halo",
                                       "@world/halos/street_lamp_halo", null, null, null, null]})");
        GameSettings::SetDetailProps(true);
        Start();
    }
};

TEST_F(EnvironmentLampHaloTest, PooledLampHalosTakeTheirPlaceAndATintedOneKeepsItsIntensity) {
    controller->Props().SpawnCell({0, 0}, controller->IsNight());
    std::vector<Ref<LightHalo>> halos = FindObjectsOfType<LightHalo>();
    // Halos that are not shown, such as idle ones in a pool, would spoil the count and are dropped
    // first.
    std::erase_if(halos, [](const Ref<LightHalo>& halo) { return !halo->GetGameObject().IsActiveInHierarchy(); });
    ASSERT_EQ(halos.size(), 2u);
    for (const Ref<LightHalo>& halo : halos) {
        EXPECT_TRUE(halo->staticPose);
        EXPECT_TRUE(halo->position == halo->GetTransform().Position()) << "cached where it was placed";
        // The halos come in no fixed order, so the side tells them apart: kind 4 stands at x -10
        // and kind 3 at 10.
        if (halo->position.x < 0) {
            // The alpha is set to 1 before the comparison, so this checks the record's colour
            // alone. The intensity is checked by itself on the next line.
            EXPECT_TRUE(halo->tint.WithAlpha(1) == Color(0.2f, 0.4f, 1, 1));
            EXPECT_FLOAT_EQ(halo->GetIntensity(), 1) << "the prefab's intensity";
        } else {
            EXPECT_FLOAT_EQ(halo->tint.b, 0.6f) << "its own warm colour";
        }
    }
}

} // namespace
} // namespace sitework
