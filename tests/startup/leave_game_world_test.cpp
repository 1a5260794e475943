/*
 * Plays the site, leaves it for the slot screen and, but for the fireworks test, plays it again,
 * comparing what the world does in each state. Both fixtures add objects to the scene of
 * SiteGameTest, whose PlayUntilInGame and Leave drive the game controller. The tests take
 * references in the first play and go on using them after Leave, so they rely on the site's
 * objects outliving the game. Each test first asserts that something is moving, playing or running
 * fast, for otherwise its standstill behind the menu would prove nothing.
 */
#include "camera_input/camera/game_camera_controller.h"
#include "data/config/game_flags.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/particles/particle_system.h"
#include "engine_api/rendering/camera.h"
#include "foundation/pools/pool_kinds.h"
#include "locations/ambient/ambient_character.h"
#include "locations/ambient/location_area.h"
#include "locations/installations/site_dispenser.h"
#include "startup/game_controller.h"
#include "startup/site_game_test.h"
#include "world/environment/cell_prop_asset.h"
#include "world/environment/environment_controller.h"
#include "world/environment/spline_convoy.h"
#include "world/weather/weather_effects.h"

#include <gtest/gtest.h>

namespace sitework {
namespace {

/// The site with the town's life about the truck: the camera that follows it, the sky with its clock, the convoy on
/// its ring road and people on a pavement out of the camera's sight.
class LeaveGameWorldTest : public test::SiteGameTest {
protected:
    // The text is appended to the object list of the site scene, so its two-space indent must
    // match the entries there. The pavement runs along x from 160 to 190 at z = 75, which is 85 to
    // 115 units from the truck's start at x = 75. Only its two middle waypoints are spawnable, and
    // its two ends are exits.
    LeaveGameWorldTest()
        : SiteGameTest(R"(  - {name: Camera Rig, GameCameraController: {mainCamera: ../Camera}}
  - {name: Locations, LocationManager: {}}
  - name: Environment
    prefab: world/environment
    EnvironmentController: {convoy: ../Convoy}
  - {name: Highlight View, HighlightView: {stagePreviewLayer: .}, HighlightMeshLayer: {}}
  - name: Convoy
    SplineConvoy: {path: Ring Road, members: [Truck], speed: 0.01, headClip: audio/machines/engine_900_low}
    children:
      - name: Ring Road
        CatmullRomSpline:
          loopMode: Closed
          points: [[-100, 0.05, -100], [250, 0.05, -100], [250, 0.05, 250], [-100, 0.05, 250]]
      - {name: Truck}
  - name: Pedestrians
    LocationArea:
      initMode: OnAwake
      prefabs: ["@locations/people/walker_a"]
      targetCount: 3
      maxCount: 3
    children:
      - name: Pavement
        WalkArea:
          maxCharacters: 3
          waypoints:
          - {position: [160, 0.05, 75], links: [1], radius: 1.6, spawnable: false, exit: true}
          - {position: [170, 0.05, 75], links: [0, 2], radius: 1.6, spawnable: true, exit: false}
          - {position: [180, 0.05, 75], links: [1, 3], radius: 1.6, spawnable: true, exit: false}
          - {position: [190, 0.05, 75], links: [2], radius: 1.6, spawnable: false, exit: true}
)") {}

    // A character counts only if its reference is set and its object is active, itself and through
    // its parents. Zero therefore means that nobody is out, not that the area's list is empty.
    static int PeopleOut(const LocationArea& area) {
        int out = 0;
        for (const Ref<AmbientCharacter>& character : area.GetCharacters()) {
            out += character && character->GetGameObject().IsActiveInHierarchy() ? 1 : 0;
        }
        return out;
    }
};

TEST_F(LeaveGameWorldTest, BehindTheSlotScreenNothingOfTheTownIsDrawnMovesOrIsHeardAndPlayBringsItBack) {
    PlayUntilInGame();
    RunFrames(60);
    const Ref<GameCameraController> rig = GameCameraController::Instance();
    const Ref<EnvironmentController> environment = EnvironmentController::Instance();
    const Ref<LocationArea> people = FindObjectOfType<LocationArea>();
    ASSERT_TRUE(rig && environment && people && environment->GetConvoy());
    const Ref<SplineConvoy> convoy = environment->GetConvoy();
    const Ref<Camera> camera = GameCameraController::GetCamera();
    ASSERT_TRUE(camera);
    ASSERT_TRUE(camera->IsEnabled());
    ASSERT_GT(PeopleOut(*people), 0) << "the people are out on the pavement while the game runs";

    Leave();
    EXPECT_FALSE(camera->IsEnabled()) << "the world is not drawn under the menu";
    EXPECT_EQ(rig->UpdateCount(), 0u) << "nor followed by the camera";
    EXPECT_EQ(rig->LateUpdateCount(), 0u);
    EXPECT_EQ(PeopleOut(*people), 0) << "nobody stands or walks behind the slot screen";
    EXPECT_FALSE(convoy->IsEnabled());
    // Read after Leave has returned, because the frames that it runs may still move the convoy and
    // the sky. The comparisons after 90 more frames are exact, so even the smallest step shows.
    const float phase = convoy->phase;
    const float hour = environment->GetTimeOfDay();
    RunFrames(90);
    EXPECT_EQ(convoy->phase, phase) << "the convoy does not drive on behind the slot screen";
    EXPECT_EQ(environment->GetTimeOfDay(), hour) << "nor does the sky move on";
    EXPECT_EQ(PeopleOut(*people), 0);

    // The references from the first play are used again below, so this also checks that the same
    // camera, convoy and area wake up.
    PlayUntilInGame();
    RunFrames(60);
    EXPECT_TRUE(camera->IsEnabled());
    EXPECT_GT(rig->UpdateCount(), 0u);
    EXPECT_NE(convoy->phase, phase) << "the convoy drives again";
    EXPECT_GT(PeopleOut(*people), 0) << "and people come out again";
    TakeWarnings();
}

/// The town's particles about the truck: the weather's dust blowing over the yard, a chimney's smoke from the effect
/// pool and the gravel supplier's silo, whose stream stands ready to pour.
class LeaveGameParticlesTest : public test::SiteGameTest {
protected:
    // The silo emits 30 particles a second that live 3 seconds, so a steady stream holds about 90
    // of them and stays under the cap of 120.
    LeaveGameParticlesTest()
        : SiteGameTest(R"(  - {name: Locations, LocationManager: {}}
  - {name: Environment, prefab: world/environment}
  - {name: Highlight View, HighlightView: {stagePreviewLayer: .}, HighlightMeshLayer: {}}
  - {name: Pools, prefab: world/pools}
  - name: Gravel Silo
    position: [70, 8, 70]
    SiteDispenser: {initMode: OnStart, locationName: GravelSupplier, materialType: 4}
    ParticleSystem:
      main: {startLifetime: 3, startSpeed: 0.5, startSize: 0.1, gravityModifier: 1, maxParticles: 120}
      emission: {rateOverTime: 30}
    ParticleRenderer: {}
)") {}

    // Needs at least one particle, since back() on an empty list is undefined; the test asserts
    // this for the smoke and the dust before it calls here. The last entry's position changes when
    // that particle moves and also when another one is appended, so a single comparison catches
    // both. The position is returned by value and stays as it was while the system runs on.
    static Vector3 Newest(const ParticleSystem& system) { return system.Particles().back().position; }
};

TEST_F(LeaveGameParticlesTest, BehindTheSlotScreenTheTownsParticlesStandStillAndPlayLetsThemGoOn) {
    PlayUntilInGame();
    const Ref<EnvironmentController> environment = EnvironmentController::Instance();
    ASSERT_TRUE(environment && environment->GetWeatherEffects());
    const Ref<WeatherEffects> weather = environment->GetWeatherEffects();
    weather->rateAMin = weather->rateAMax; // a dusty day wherever the truck is
    const GameObject& house = Spawn("{name: House}");
    const std::vector<EffectPropRecord> chimney{
        {.position = {80, 10, 80}, .kind = static_cast<std::int32_t>(EffectKind::ChimneySmoke)}};
    environment->Props().SpawnOwned(house, nullptr, &chimney, false);
    RunFrames(60);
    // With exactly one owned set, begin() below can only be the house's, and at(0) is its one
    // chimney.
    ASSERT_EQ(environment->Props().OwnedSets().size(), 1u);
    const Ref<ParticleSystem> smoke =
        environment->Props().OwnedSets().begin()->second.effectProps.at(0).instance->GetComponent<ParticleSystem>();
    const Ref<ParticleSystem> dust = weather->effectA;
    const Ref<ParticleSystem> silo = GameObject::Find("Gravel Silo")->GetComponent<ParticleSystem>();
    ASSERT_TRUE(smoke && dust && silo);
    ASSERT_GT(smoke->ParticleCount(), 0);
    ASSERT_GT(dust->ParticleCount(), 0);
    EXPECT_TRUE(silo->IsPlaying()) << "the silo's stream stands ready in the game";

    Leave();
    // Counts and positions are taken once the menu is back, so frames drawn during the leaving do
    // not matter. Equal counts alone could hide one particle dying as another is born, which is
    // why the last position is compared as well.
    const int smokeCount = smoke->ParticleCount();
    const int dustCount = dust->ParticleCount();
    const Vector3 smokeAt = Newest(*smoke);
    const Vector3 dustAt = Newest(*dust);
    RunFrames(90);
    // The silo is checked only for whether it plays, because its stream may stand ready without a
    // particle in the air.
    for (const Ref<ParticleSystem>& system : {smoke, dust, silo}) {
        EXPECT_FALSE(system->IsPlaying()) << system->GetGameObject().Name() << " is held behind the slot screen";
    }
    EXPECT_EQ(smoke->ParticleCount(), smokeCount) << "the chimney puffs no smoke behind the slot screen";
    EXPECT_EQ(Newest(*smoke), smokeAt) << "nor does its smoke rise";
    EXPECT_EQ(dust->ParticleCount(), dustCount) << "no dust is blown";
    EXPECT_EQ(Newest(*dust), dustAt);

    PlayUntilInGame();
    RunFrames(30);
    for (const Ref<ParticleSystem>& system : {smoke, dust, silo}) {
        EXPECT_TRUE(system->IsPlaying()) << system->GetGameObject().Name() << " goes on in the next game";
    }
    EXPECT_NE(Newest(*smoke), smokeAt) << "the smoke rises again";
    EXPECT_NE(Newest(*dust), dustAt) << "and the dust blows";
    TakeWarnings();
}

/// Left while a new stage's fireworks fly, the town has no particle system at all that plays behind the slot screen:
/// the rockets end with the game.
TEST_F(LeaveGameParticlesTest, FireworksInTheAirEndWithTheGameAndNothingPlaysBehindTheSlotScreen) {
    PlayUntilInGame();
    const Ref<EnvironmentController> environment = EnvironmentController::Instance();
    ASSERT_TRUE(environment);
    environment->PlayStageCelebration({75, 10, 75}, 20);
    RunFrames(180); // past the launch
    ASSERT_TRUE(environment->IsCelebrating());
    // Searches the scene anew on each call, so it also counts the rockets and other systems that
    // the test holds no reference to.
    const auto playing = [this] {
        int count = 0;
        for (const Ref<ParticleSystem>& system : FindObjectsOfType<ParticleSystem>()) {
            count += system->IsPlaying() ? 1 : 0;
        }
        return count;
    };
    ASSERT_GT(playing(), 0);

    Leave();
    // Unlike the clock's speed in the tests below, which is read straight after Leave, the
    // celebration is looked at after 30 more frames.
    RunFrames(30);
    EXPECT_FALSE(environment->IsCelebrating());
    EXPECT_EQ(playing(), 0);
    TakeWarnings();
}

/// Left while a new stage's clock runs fast to midnight, the next game's clock goes on at its normal speed from the
/// hour it was saved at: the run to midnight ended with the fireworks.
TEST_F(LeaveGameParticlesTest, TheClocksRunToMidnightEndsWithTheGameAndTheNextGameKeepsItsHour) {
    PlayUntilInGame();
    const Ref<EnvironmentController> environment = EnvironmentController::Instance();
    ASSERT_TRUE(environment);
    RunFrames(30);
    // Read before the celebration speeds the clock up, as the later checks demand exactly this
    // value back.
    const float normalSpeed = environment->GetDaySpeed();
    environment->PlayStageCelebration({75, 10, 75}, 18.5f);
    RunFrames(10);
    ASSERT_GT(environment->GetDaySpeed(), normalSpeed) << "the clock runs fast under the fireworks";

    Leave();
    EXPECT_EQ(environment->GetDaySpeed(), normalSpeed) << "the run to midnight ends with the game";
    // Frames behind the slot screen give a leftover run the chance to show itself before the next
    // game begins.
    RunFrames(60);

    PlayUntilInGame();
    // The hour is read once the next game is on, so the check below is on how far the clock gets
    // in 60 frames. It allows 0.01 because a clock at normal speed may move a little, where a run
    // to midnight would go much further.
    const float hour = environment->GetTimeOfDay();
    RunFrames(60);
    EXPECT_EQ(environment->GetDaySpeed(), normalSpeed) << "the next game's clock goes at its normal speed";
    EXPECT_NEAR(environment->GetTimeOfDay(), hour, 0.01f) << "and does not run on to midnight";
    TakeWarnings();
}

/// Left while a job's step runs the clock fast to a set time (through midnight here), the next game's clock goes on
/// at its normal speed from the hour it was saved at, and a clock that the step stopped stays stopped.
TEST_F(LeaveGameParticlesTest, TheClocksMoveToASetTimeEndsWithTheGameAndTheNextGameKeepsItsHour) {
    PlayUntilInGame();
    const Ref<EnvironmentController> environment = EnvironmentController::Instance();
    ASSERT_TRUE(environment);
    RunFrames(30);
    const float normalSpeed = environment->GetDaySpeed();
    const bool clockRan = environment->IsClockRunning();
    // As a time-of-day step with its clock stopped: the move runs the stopped clock on its own.
    environment->SetClockRunning(false);
    const float start = environment->GetTimeOfDay();
    // The target lies just behind the present time, so a clock that goes forward must pass
    // midnight to reach it: a start of 0.40 gives 0.35. From 0.1 down the subtraction could fall
    // below zero (0.03 would give -0.02), so the target is 0.9 instead. Either way it is far
    // ahead, and the move is still under way when the speed is checked ten frames later.
    environment->MoveTimeOfDay(false, start > 0.1f ? start - 0.05f : 0.9f);
    RunFrames(10);
    ASSERT_GT(environment->GetDaySpeed(), normalSpeed) << "the clock runs fast to the set time";
    ASSERT_NE(environment->GetTimeOfDay(), start);

    Leave();
    EXPECT_EQ(environment->GetDaySpeed(), normalSpeed) << "the move ends with the game";
    RunFrames(60);

    PlayUntilInGame();
    // Stopped before the hour is read, so that the comparison can be exact: with the clock off, a
    // change could come only from something else that drives the time, such as a move left over
    // from the last game.
    environment->SetClockRunning(false);
    const float hour = environment->GetTimeOfDay();
    RunFrames(60);
    EXPECT_EQ(environment->GetDaySpeed(), normalSpeed) << "the next game's clock goes at its normal speed";
    EXPECT_EQ(environment->GetTimeOfDay(), hour) << "and a stopped clock stands: no move runs it";
    // Puts back the state from before the test stopped the clock. From here the time may advance
    // normally, hence a tolerance in place of equality.
    environment->SetClockRunning(clockRan);
    RunFrames(60);
    EXPECT_NEAR(environment->GetTimeOfDay(), hour, 0.01f) << "a running one does not race on to the old target";
    TakeWarnings();
}

} // namespace
} // namespace sitework
